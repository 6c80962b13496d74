#include "store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "core/Application.h"
#include "core/Log.h"
#include "platform/store/TempDir.h"
#include "store/AtomicFile.h"

namespace mt {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  std::string File() const { return dir / PreferenceStore::fileName; }
  TempDir dir;
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveAReloadFromDisk) {
  {
    PreferenceStore store(dir.path());
    store.SetInt("Vibrations", 1);
    store.SetFloat("BgmVolume", 0.6f);
    store.SetString("Name", "파도 🌊");
    store.SetInt("Gone", 5);
    store.DeleteKey("Gone");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reloaded(dir.path());
  EXPECT_EQ(reloaded.GetInt("Vibrations", -1), 1);
  EXPECT_FLOAT_EQ(reloaded.GetFloat("BgmVolume", -1), 0.6f);
  EXPECT_EQ(reloaded.GetString("Name"), "파도 🌊");
  EXPECT_FALSE(reloaded.HasKey("Gone"));
  // A value read as another type yields the fallback, and stays stored.
  EXPECT_EQ(reloaded.GetInt("BgmVolume", 7), 7);
  EXPECT_TRUE(reloaded.HasKey("BgmVolume"));
}

TEST_F(PreferenceStoreTest, ChangesAreWrittenAtTheEndOfTheFrameAndWhenTheStoreGoesAway) {
  {
    Application app(ApplicationConfig{.dataDir = dir.path()});
    auto& store = app.Get<PreferenceStore>();
    store.SetInt("SfxVolume", 3);
    EXPECT_FALSE(std::filesystem::exists(File()));
    app.RunFrame();
    EXPECT_EQ(PreferenceStore(dir.path()).GetInt("SfxVolume"), 3);
    store.SetInt("SfxVolume", 4);  // no frame after this one: written by the destructor
  }
  EXPECT_EQ(PreferenceStore(dir.path()).GetInt("SfxVolume"), 4);
}

TEST_F(PreferenceStoreTest, DeleteAllIsKeptOnDisk) {
  {
    PreferenceStore store(dir.path());
    store.SetInt("A", 1);
    store.SetInt("B", 2);
    store.Save();
    store.DeleteAll();
    store.Save();
  }
  PreferenceStore reloaded(dir.path());
  EXPECT_FALSE(reloaded.HasKey("A"));
  EXPECT_FALSE(reloaded.HasKey("B"));
}

TEST_F(PreferenceStoreTest, AnEmptyDataDirKeepsValuesInMemoryOnly) {
  Application app(ApplicationConfig{.dataDir = ""});
  auto& store = app.Get<PreferenceStore>();
  store.SetInt("Vibrations", 1);
  app.RunFrame();
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.path(), "");
  EXPECT_EQ(store.GetInt("Vibrations"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

struct DamagedCase {
  const char* name;
  std::string bytes;
};

TEST_F(PreferenceStoreTest, ADamagedFileReadsAsEmptyWithAWarningAndIsKeptAside) {
  std::string good;
  {
    PreferenceStore store(dir.path());
    store.SetInt("Vibrations", 1);
    store.SetFloat("BgmVolume", 0.5f);
    store.Save();
    good = ReadFile(File());
  }
  const DamagedCase cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"garbage", std::string("\x00\xff\x13garbage{{", 12)},
      {"not an object", "[1, 2, 3]"},
      {"wrong format name", R"({"format": "other", "version": 1, "values": {}})"},
      {"format name not a string", R"({"format": 1, "version": 1, "values": {}})"},
      {"newer version", R"({"format": "mergetide-preferences", "version": 9, "values": {}})"},
      {"int holding a string",
       R"({"format": "mergetide-preferences", "version": 1, "values": {"Vibrations": {"int": "1"}}})"},
      {"int out of range",
       R"({"format": "mergetide-preferences", "version": 1, "values": {"Vibrations": {"int": 99999999999}}})"},
      {"two types in one value",
       R"({"format": "mergetide-preferences", "version": 1, "values": {"V": {"int": 1, "float": 1.0}}})"},
      {"value not an object", R"({"format": "mergetide-preferences", "version": 1, "values": {"V": 3}})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(file, ec);
    WriteFile(File(), c.bytes);

    PreferenceStore store(dir.path());
    EXPECT_FALSE(store.HasKey("Vibrations"));
    EXPECT_EQ(store.GetInt("Vibrations", -1), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is damaged"));
    EXPECT_EQ(ReadFile(File() + ".damaged"), c.bytes);

    // The store goes on working, and a new save leaves the kept copy alone.
    store.SetInt("Vibrations", 0);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(PreferenceStore(dir.path()).GetInt("Vibrations", -1), 0);
    EXPECT_EQ(ReadFile(File() + ".damaged"), c.bytes);
  }
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstKeptCopy) {
  WriteFile(File(), "first");
  PreferenceStore(dir.path()).HasKey("x");
  WriteFile(File(), "second");
  PreferenceStore(dir.path()).HasKey("x");
  EXPECT_EQ(ReadFile(File() + ".damaged"), "first");
  EXPECT_EQ(ReadFile(File() + ".damaged-2"), "second");
}

TEST_F(PreferenceStoreTest, AProcessKilledBetweenTheTemporaryWriteAndTheRenameLeavesTheOldFileWhole) {
  {
    PreferenceStore store(dir.path());
    store.SetInt("MaxVolume", 1);
    store.SetString("Name", "old");
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadFile(File());

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore store(dir.path());
    store.SetInt("MaxVolume", 2);
    store.SetString("Name", "new");
    store.SetBeforeRenameHook([](const std::string&) { ::raise(SIGKILL); });
    store.Save();
    ::_exit(0);  // only reached when the hook did not run
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-write";

  // The new bytes reached the temporary file only; the file itself is untouched.
  EXPECT_NE(ReadFile(AtomicFile::TempPath(File())).find("\"new\""), std::string::npos);
  EXPECT_EQ(ReadFile(File()), before);
  PreferenceStore reloaded(dir.path());
  EXPECT_EQ(reloaded.GetInt("MaxVolume"), 1);
  EXPECT_EQ(reloaded.GetString("Name"), "old");
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "damaged"));

  // The next save goes through despite the leftover temporary file.
  reloaded.SetInt("MaxVolume", 3);
  ASSERT_TRUE(reloaded.Save());
  EXPECT_EQ(PreferenceStore(dir.path()).GetInt("MaxVolume"), 3);
  EXPECT_FALSE(std::filesystem::exists(AtomicFile::TempPath(File())));
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheValuesAndTheOldFile) {
  PreferenceStore store(dir.path());
  store.SetInt("A", 1);
  ASSERT_TRUE(store.Save());
  // A folder squatting on the temporary file's name makes the write fail.
  std::filesystem::create_directory(AtomicFile::TempPath(File()));
  store.SetInt("A", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Could not save"));
  EXPECT_EQ(store.GetInt("A"), 2);
  EXPECT_EQ(PreferenceStore(dir.path()).GetInt("A"), 1);
}

}  // namespace
}  // namespace mt
