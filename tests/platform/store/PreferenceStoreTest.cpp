/*
 * Runs PreferenceStore against real files in a temporary folder and checks what a later store
 * finds there. Most tests write through one store, then open a second on the same folder, so the
 * answer has to come from disk and not from memory. Failures are staged in two ways: by putting
 * bad content at the file's path, or through a FileSeam whose beforeStep hook returns false to
 * fail a step or kills a forked child at it. A store reads its file when first asked for a value,
 * so a seam has to be set before that. Log is shared by the whole process, so tests clear it
 * before the part whose messages they check.
 */
#include "store/PreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "platform/store/TempDir.h"
#include "store/AtomicFile.h"

namespace mt {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// GoogleTest builds a new fixture object for each test, so no test sees files from another. The
// log is static and would carry over, hence the clearing in SetUp.
class PreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  std::string File() const { return dir / PreferenceStore::fileName; }
  // The temporary files of saves in the folder.
  std::vector<std::string> TempFiles() const {
    // Returns bare file names; callers join them to dir before reading. IsTempOf decides what
    // counts, so the tests don't depend on how the temporary names are built.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      if (AtomicFile::IsTempOf(entry.path().filename().string(), PreferenceStore::fileName)) {
        names.push_back(entry.path().filename().string());
      }
    }
    return names;
  }
  TempDir dir;
};

// Covers the three value types and a deleted key in one save and reload.
TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveAReloadFromDisk) {
  {
    PreferenceStore store(dir.path());
    store.SetInt("Vibrations", 1);
    store.SetFloat("BgmVolume", 0.6f);
    store.SetString("Name", "파도 🌊");
    store.SetInt("Gone", 5);
    // Deleted before the first save, so the key must not reach the file at all.
    store.DeleteKey("Gone");
    ASSERT_TRUE(store.Save());
  }
  PreferenceStore reloaded(dir.path());
  // The fallback of -1 differs from the stored 1, so a lost key cannot pass for a good read.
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
    // Setting a value changes memory alone; the file appears once the frame has run.
    EXPECT_FALSE(std::filesystem::exists(File()));
    app.RunFrame();
    // A separate store reads here while the application's own is still alive, which shows that the
    // frame itself wrote the file.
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
    // Puts both keys on disk first, so that DeleteAll has something to remove there and cannot
    // pass by clearing memory alone.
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
  // Keeping values in memory is what an empty data dir asks for, so Save reports success. A store
  // that had to give up on its file returns false instead, as a later test checks.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(store.path(), "");
  EXPECT_EQ(store.GetInt("Vibrations"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// One way to spoil the file: the name goes into the failure trace, and the bytes become the whole
// file content. Two tests share it, one for files rejected as a whole and one for single bad
// values.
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
    // Taken from a real save, so the truncated case is the first half of what the store itself
    // writes.
    good = ReadFile(File());
  }
  // The garbage case passes its length because it begins with a zero byte, where a plain C string
  // would end: 3 escaped bytes, 7 letters and 2 braces make 12. The cases after it are valid JSON,
  // so they must be turned down for their content and not by the JSON parser.
  const DamagedCase cases[] = {
      {"truncated", good.substr(0, good.size() / 2)},
      {"empty", ""},
      {"garbage", std::string("\x00\xff\x13garbage{{", 12)},
      {"not an object", "[1, 2, 3]"},
      {"wrong format name", R"({"format": "other", "version": 1, "values": {}})"},
      {"format name not a string", R"({"format": 1, "version": 1, "values": {}})"},
      {"newer version", R"({"format": "mergetide-preferences", "version": 9, "values": {}})"},
      {"values not an object", R"({"format": "mergetide-preferences", "version": 1, "values": [1]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    std::error_code ec;
    // A copy kept from the previous case would still hold the name ending in ".damaged", and this
    // case's copy would then go to ".damaged-2", so the comparison below would read the wrong
    // bytes.
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(file, ec);
    WriteFile(File(), c.bytes);

    PreferenceStore store(dir.path());
    EXPECT_FALSE(store.HasKey("Vibrations"));
    // Asks with a fallback that no case stores, so the result shows the key is absent and not
    // merely 0.
    EXPECT_EQ(store.GetInt("Vibrations", -1), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is damaged"));
    EXPECT_EQ(ReadFile(File() + ".damaged"), c.bytes);

    // The store goes on working, and a new save leaves the kept copy alone.
    store.SetInt("Vibrations", 0);
    ASSERT_TRUE(store.Save());
    // Reads 0 with a fallback of -1, so a stored zero is told apart from a missing key.
    EXPECT_EQ(PreferenceStore(dir.path()).GetInt("Vibrations", -1), 0);
    EXPECT_EQ(ReadFile(File() + ".damaged"), c.bytes);
  }
}

TEST_F(PreferenceStoreTest, ASecondDamagedFileDoesNotReplaceTheFirstKeptCopy) {
  WriteFile(File(), "first");
  // The result is ignored: the query is there to make the short-lived store read the file and set
  // the damaged one aside.
  PreferenceStore(dir.path()).HasKey("x");
  WriteFile(File(), "second");
  PreferenceStore(dir.path()).HasKey("x");
  EXPECT_EQ(ReadFile(File() + ".damaged"), "first");
  EXPECT_EQ(ReadFile(File() + ".damaged-2"), "second");
}

// The kill happens in a forked child, so the test process survives to inspect what was left in the
// folder.
TEST_F(PreferenceStoreTest, AProcessKilledBetweenTheTemporaryWriteAndTheRenameLeavesTheOldFileWhole) {
  {
    PreferenceStore store(dir.path());
    store.SetInt("MaxVolume", 1);
    store.SetString("Name", "old");
    ASSERT_TRUE(store.Save());
  }
  // The first store is gone by now, so these bytes are final and the child has no copy of that
  // store to write from.
  const std::string before = ReadFile(File());

  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PreferenceStore store(dir.path());
    store.SetInt("MaxVolume", 2);
    store.SetString("Name", "new");
    FileSeam seam;
    seam.beforeStep = [](FileStep step, const std::string&) {
      // The hook runs before its step, so at Rename the temporary file is already written but not
      // yet moved into place. SIGKILL cannot be caught, so no destructor or cleanup runs in the
      // child.
      if (step == FileStep::Rename) ::raise(SIGKILL);
      return true;
    };
    store.SetFileSeam(seam);
    store.Save();
    ::_exit(0);  // only reached when the hook did not run
  }
  int status = 0;
  // Waits for the child's death, so the folder no longer changes while it is checked.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that got past Save would leave through _exit and count as exited, not signalled.
  // Without this check the rest could pass with no kill having happened.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed mid-write";

  // The new bytes reached the temporary file only; the file itself is untouched.
  ASSERT_EQ(TempFiles().size(), 1u);
  // The search includes the quotation marks, so it matches the stored string value and not those
  // letters inside some other word.
  EXPECT_NE(ReadFile(dir / TempFiles()[0]).find("\"new\""), std::string::npos);
  EXPECT_EQ(ReadFile(File()), before);
  PreferenceStore reloaded(dir.path());
  EXPECT_EQ(reloaded.GetInt("MaxVolume"), 1);
  EXPECT_EQ(reloaded.GetString("Name"), "old");
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "damaged"));

  // The next save goes through despite the leftover temporary file.
  reloaded.SetInt("MaxVolume", 3);
  ASSERT_TRUE(reloaded.Save());
  EXPECT_EQ(PreferenceStore(dir.path()).GetInt("MaxVolume"), 3);
  EXPECT_TRUE(TempFiles().empty()) << "the cut-short save's temporary file is cleared away";
}

TEST_F(PreferenceStoreTest, AFailedWriteKeepsTheValuesAndTheOldFile) {
  PreferenceStore store(dir.path());
  store.SetInt("A", 1);
  ASSERT_TRUE(store.Save());
  // No temporary file can be made (a full disk, a folder turned read-only).
  FileSeam seam;
  // Returning false makes the step fail, here the first one of a save.
  seam.beforeStep = [](FileStep step, const std::string&) { return step != FileStep::Create; };
  store.SetFileSeam(seam);
  store.SetInt("A", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "Could not save"));
  // The failed save neither drops nor rolls back the change: memory holds 2 while the disk still
  // has 1.
  EXPECT_EQ(store.GetInt("A"), 2);
  EXPECT_EQ(PreferenceStore(dir.path()).GetInt("A"), 1);
}

// Each step of a save, failed in turn: the save says so, the old file stays whole and
// readable, and no temporary file is left behind.
TEST_F(PreferenceStoreTest, ASaveFailedAtAnyStepKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
  {
    PreferenceStore store(dir.path());
    store.SetString("Name", "old");
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadFile(File());
  // SyncFolder is left out because it comes after the rename, when the new file is already in
  // place. The end of the test handles it separately.
  for (FileStep failing : {FileStep::Create, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename}) {
    SCOPED_TRACE(FileStepName(failing));
    Log::Clear();
    PreferenceStore store(dir.path());
    FileSeam seam;
    seam.writeChunk = 16;
    seam.beforeStep = [failing](FileStep step, const std::string&) { return step != failing; };
    store.SetFileSeam(seam);
    store.SetString("Name", std::string(200, 'n'));
    EXPECT_FALSE(store.Save());
    // The error has to name the step that failed, so the log tells which part of the save went
    // wrong.
    EXPECT_TRUE(Log::Contains(LogLevel::Error, FileStepName(failing)));
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_TRUE(TempFiles().empty());
    // The store writes pending changes when it is destroyed. With the seam removed and the old
    // value put back, that write reproduces the bytes in `before`, and the next step starts from
    // the same file.
    store.SetFileSeam({});
    store.SetString("Name", "old");
  }
  // A failed flush of the folder after the rename is only a warning: the new file is in place.
  PreferenceStore store(dir.path());
  FileSeam seam;
  seam.beforeStep = [](FileStep step, const std::string&) { return step != FileStep::SyncFolder; };
  store.SetFileSeam(seam);
  store.SetString("Name", "new");
  // Save counts as successful here because the rename has already happened and a new store reads
  // the new value.
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "could not flush its folder"));
  EXPECT_EQ(PreferenceStore(dir.path()).GetString("Name"), "new");
}

TEST_F(PreferenceStoreTest, ALinkPlantedWhereTheTemporaryFileGoesIsNeverFollowed) {
  const std::string target = dir / "elsewhere.txt";
  WriteFile(target, "someone else's file");
  ::chmod(target.c_str(), 0600);
  // The name saves used to write through, and one of the names saves use now.
  std::filesystem::create_symlink(target, File() + ".tmp");
  // Both links lead to the same target, so writing through either would show up as changed content
  // there.
  std::filesystem::create_symlink(target, File() + ".tmp-AAAAAA");

  PreferenceStore store(dir.path());
  store.SetInt("Vibrations", 1);
  ASSERT_TRUE(store.Save());

  EXPECT_EQ(ReadFile(target), "someone else's file");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u) << "the link's target kept its mode";
  // symlink_status looks at the entry itself without following it, so this fails if the saved file
  // had become a link.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(File())));
  EXPECT_EQ(PreferenceStore(dir.path()).GetInt("Vibrations"), 1);
}

// One way to make the file unreadable. `make` may change what is at the path or put a hook in the
// seam, and it runs after a good file has been saved.
struct UnreadableCase {
  const char* name;
  std::function<void(const std::string& file, FileSeam& seam)> make;
};

// A file that is there but cannot be read may hold everything the player had: the session
// runs on its own values in memory, is warned once, and the file is never replaced.
TEST_F(PreferenceStoreTest, SavedFilesFollowTheUmaskAndSecretsStayPrivate) {
  struct Case {
    mode_t umask;
    unsigned mode;
    unsigned expected;
  };
  // The expected mode is the asked mode without the umask's bits: 0644 under 027 gives 0640, and
  // 0600 stays 0600 under 002.
  const Case cases[] = {{022, 0644, 0644}, {077, 0644, 0600}, {027, 0644, 0640}, {0, 0600, 0600}, {002, 0600, 0600}};
  for (const Case& c : cases) {
    // The umask belongs to the whole process, so the former value is kept to be put back after the
    // write.
    const mode_t old = ::umask(c.umask);
    // The cases share one path, so from the second on the write replaces an existing file. The
    // mode must come from the new write: the second case expects 0600 where the first left 0644.
    const std::string path = dir / "file";
    ASSERT_TRUE(AtomicFile::Write(path, "{}", c.mode));
    ::umask(old);
    struct stat info{};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, c.expected) << std::oct << "umask " << c.umask << " mode " << c.mode;
  }
}

TEST_F(PreferenceStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
  const UnreadableCase cases[] = {
      {"an I/O error", [](const std::string&, FileSeam& seam) {
         // The file on disk stays intact in this case; just the read step is refused, so its
         // content can be compared and read again afterwards.
         seam.beforeStep = [](FileStep step, const std::string&) { return step != FileStep::Read; };
       }},
      {"a socket where the file should be", [](const std::string& file, FileSeam&) {
         // bind fails on a path that already exists, so the saved file has to go first.
         std::filesystem::remove(file);
         // Binding creates an entry at the path, and closing the descriptor does not remove it.
         // The store then finds something there that is not a regular file.
         int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", file.c_str());
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << file;
         ::close(fd);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(file, ec);
    {
      PreferenceStore store(dir.path());
      store.SetFloat("BgmVolume", 0.3f);
      store.SetInt("SelectedLanguage", 4);
      ASSERT_TRUE(store.Save());
    }
    FileSeam seam;
    c.make(File(), seam);
    // Type and content are recorded before the store runs, to show afterwards that neither was
    // replaced.
    const auto found = std::filesystem::symlink_status(File()).type();
    const std::string bytes = ReadFile(File());
    Log::Clear();
    {
      Application app(ApplicationConfig{.dataDir = dir.path()});
      auto& store = app.Get<PreferenceStore>();
      // Has to come before the first query, because that is when the store reads the file.
      store.SetFileSeam(seam);
      EXPECT_FALSE(store.HasKey("BgmVolume"));
      store.SetFloat("BgmVolume", 1.0f);
      EXPECT_FLOAT_EQ(store.GetFloat("BgmVolume"), 1.0f) << "the session's value lives in memory";
      EXPECT_TRUE(store.memoryOnly());
      // Three frames, an explicit Save and the destructor each give the store a chance to write
      // the changed value; none of them may touch the file.
      app.RunFrames(3);
      EXPECT_FALSE(store.Save());
    }
    int warnings = 0;
    // Counts the matching messages, since Contains could not tell one warning from one per frame.
    for (const auto& entry : Log::Entries()) warnings += entry.message.find("could not read") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // Holding back from the file is deliberate, so it must not be logged as a failed save.
    EXPECT_FALSE(Log::Contains(LogLevel::Error, "Could not save"));
    EXPECT_EQ(std::filesystem::symlink_status(File()).type(), found);
    EXPECT_EQ(ReadFile(File()), bytes);
    EXPECT_TRUE(TempFiles().empty());
    // In the socket case the saved file was deleted to make room, so just the refused read leaves
    // old values to find again.
    if (found == std::filesystem::file_type::regular) {
      EXPECT_FLOAT_EQ(PreferenceStore(dir.path()).GetFloat("BgmVolume"), 0.3f) << "once it reads again, all is there";
    }
  }
}

TEST_F(PreferenceStoreTest, OneMalformedValueIsDroppedAndEveryOtherValueIsKept) {
  // The bad entry is placed between two good ones, so the parser has to carry on past it to reach
  // SelectedLanguage.
  const std::string head = R"({"format": "mergetide-preferences", "version": 1, "values": {"BgmVolume": {"float": 0.4}, )";
  const std::string tail = R"(, "SelectedLanguage": {"int": 3}}})";
  // 1e39 is above the largest float, about 3.4e38, and 99999999999 is above the largest 32-bit
  // int, 2147483647. Both are valid JSON numbers, so the range check has to catch them.
  const DamagedCase cases[] = {
      {"float out of range", head + R"("SfxVolume": {"float": 1e39})" + tail},
      {"int out of range", head + R"("SfxVolume": {"int": 99999999999})" + tail},
      {"int holding a string", head + R"("SfxVolume": {"int": "1"})" + tail},
      {"two types in one value", head + R"("SfxVolume": {"int": 1, "float": 1.0})" + tail},
      {"value not an object", head + R"("SfxVolume": 3)" + tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    std::error_code ec;
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(file, ec);
    WriteFile(File(), c.bytes);
    {
      PreferenceStore store(dir.path());
      EXPECT_FLOAT_EQ(store.GetFloat("BgmVolume", -1), 0.4f);
      EXPECT_EQ(store.GetInt("SelectedLanguage", -1), 3);
      EXPECT_FALSE(store.HasKey("SfxVolume"));
      EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'SfxVolume'"));
      EXPECT_FALSE(Log::Contains(LogLevel::Warning, "'BgmVolume'"));
      EXPECT_EQ(ReadFile(File() + ".damaged"), c.bytes) << "the file as found is kept";
      EXPECT_EQ(ReadFile(File()), c.bytes) << "left in place until the next save";
      // Gives the store a change to write when the scope ends, so the reload below sees the file
      // after the bad value was dropped.
      store.SetInt("Vibrations", 1);
    }
    PreferenceStore reloaded(dir.path());
    EXPECT_FLOAT_EQ(reloaded.GetFloat("BgmVolume", -1), 0.4f);
    EXPECT_EQ(reloaded.GetInt("Vibrations", -1), 1);
  }
  // Written back at the end of the frame without the bad value, even when nothing else changed.
  Log::Clear();
  WriteFile(File(), cases[0].bytes);
  {
    Application app(ApplicationConfig{.dataDir = dir.path()});
    // Nothing is set here. Reading the file and dropping the bad value must be enough to make the
    // frame write it again.
    EXPECT_EQ(app.Get<PreferenceStore>().GetInt("SelectedLanguage", -1), 3);
    app.RunFrame();
  }
  EXPECT_EQ(ReadFile(File()).find("SfxVolume"), std::string::npos);
  // Forgets the warning from the first read, so the last check sees just what the rewritten file
  // causes.
  Log::Clear();
  EXPECT_FLOAT_EQ(PreferenceStore(dir.path()).GetFloat("BgmVolume", -1), 0.4f);
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "SfxVolume")) << "the damage is not found again";
}

TEST_F(PreferenceStoreTest, AStoredVolumeIsHeldToItsRangeAndAWrongTypeFallsBackWithAWarning) {
  struct Case {
    const char* name;
    std::function<void(PreferenceStore&)> store;
    float read;
    const char* warning;  // nullptr: no warning
  };
  // A number outside the range moves to the nearer bound, so 7 reads as 1 and -0.5 as 0. NaN has
  // no nearer bound and, like a wrong type or a missing key, gives the fallback. The missing key
  // is normal and stays silent.
  const Case cases[] = {
      {"in range", [](PreferenceStore& s) { s.SetFloat("V", 0.25f); }, 0.25f, nullptr},
      {"at the top", [](PreferenceStore& s) { s.SetFloat("V", 1.0f); }, 1.0f, nullptr},
      {"at the bottom", [](PreferenceStore& s) { s.SetFloat("V", 0.0f); }, 0.0f, nullptr},
      {"just above", [](PreferenceStore& s) { s.SetFloat("V", 1.0001f); }, 1.0f, "outside"},
      {"far above", [](PreferenceStore& s) { s.SetFloat("V", 7.0f); }, 1.0f, "outside"},
      {"below", [](PreferenceStore& s) { s.SetFloat("V", -0.5f); }, 0.0f, "outside"},
      {"not a number", [](PreferenceStore& s) { s.SetFloat("V", std::nanf("")); }, 0.6f, "not a number"},
      {"an int", [](PreferenceStore& s) { s.SetInt("V", 1); }, 0.6f, "another type"},
      {"a string", [](PreferenceStore& s) { s.SetString("V", "loud"); }, 0.6f, "another type"},
      {"absent", [](PreferenceStore&) {}, 0.6f, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    // An empty data dir keeps the store in memory, so no case leaves anything for the next.
    PreferenceStore store("");
    c.store(store);
    // The fallback of 0.6 equals neither bound nor any stored value, so the result shows which
    // rule applied.
    EXPECT_FLOAT_EQ(store.GetFloatIn("V", 0.0f, 1.0f, 0.6f), c.read);
    if (c.warning) {
      EXPECT_TRUE(Log::Contains(LogLevel::Warning, c.warning));
      EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'V'"));
    } else {
      EXPECT_TRUE(Log::Entries().empty());
    }
  }
}

}  // namespace
}  // namespace mt
