/*
 * Checks that SecurePreferenceStore returns values it signed itself and treats the rest as absent.
 * The usual path is WriteStore, which leaves a values file and a secret file, then a change to one
 * of them, then a new store on the same folder whose answers, warnings and kept copies are
 * examined. Values can be read back just as long as the secret they were signed under is still in
 * use, so several tests lose, damage or swap that secret. Others make file steps fail through a
 * FileSeam, or check that snapshots leave out values marked as secret.
 */
#include "store/SecurePreferenceStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/Application.h"
#include "core/Log.h"
#include "platform/store/TempDir.h"
#include "store/StoreSecret.h"

namespace mt {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// Both files live in the same folder, so a test can damage one and leave the other as it was.
class SecurePreferenceStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  std::string File() const { return dir / SecurePreferenceStore::fileName; }
  std::string SecretFile() const { return dir / SecurePreferenceStore::secretFileName; }

  // Writes the best score and one more value, the way the game leaves them.
  void WriteStore() {
    // The store is local, so it is destroyed before the test edits the files and cannot write over
    // those edits later.
    SecurePreferenceStore store(dir.path());
    store.SetInt("MaxScore", 120);
    store.SetFloat("Ratio", 0.25f);
    store.SetString("Tag", "abc");
    store.SetInt("NoAdsVersion", 0);
    // A failed ASSERT in a helper leaves the helper, not the test that called it.
    ASSERT_TRUE(store.Save());
  }

  // No kept log line may hold the secret, in hex or as raw bytes.
  void ExpectSecretNeverLogged() {
    std::string hex = ReadFile(SecretFile());
    while (!hex.empty() && hex.back() == '\n') hex.pop_back();
    // The secret file holds 64 hex digits, which is 32 bytes. Checking the length first makes sure
    // the searches below look for a real secret.
    ASSERT_EQ(hex.size(), 64u);
    for (const auto& entry : Log::Entries()) {
      EXPECT_EQ(entry.message.find(hex), std::string::npos) << entry.message;
      // Looks for the first 16 digits as well, so a shortened secret in a message is also caught.
      EXPECT_EQ(entry.message.find(hex.substr(0, 16)), std::string::npos) << entry.message;
    }
  }

  TempDir dir;
};

TEST_F(SecurePreferenceStoreTest, SignedValuesSurviveAReloadAndTheSecretFileIsOwnerOnly) {
  WriteStore();
  SecurePreferenceStore reloaded(dir.path());
  EXPECT_EQ(reloaded.GetInt("MaxScore"), 120);
  EXPECT_FLOAT_EQ(reloaded.GetFloat("Ratio"), 0.25f);
  EXPECT_EQ(reloaded.GetString("Tag"), "abc");
  EXPECT_TRUE(reloaded.HasKey("NoAdsVersion"));
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "signature"));

  struct stat info {};
  ASSERT_EQ(::stat(SecretFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(File().c_str(), &info), 0);
  // For the values file it is enough that group and others have no access; the secret file above
  // must be exactly 0600.
  EXPECT_EQ(info.st_mode & 077, 0u);
  ExpectSecretNeverLogged();
}

// One edit to the "values" object of a saved file. The document is written back as valid JSON, so
// the signature check has to refuse the value, not the parser.
struct Tamper {
  const char* name;
  std::function<void(nlohmann::json& values)> edit;
};

// The cases show what a signature covers: the value, its type and the key it is stored under.
// Changing any of these while keeping the old signature makes the value absent.
TEST_F(SecurePreferenceStoreTest, AValueChangedOnDiskReadsAsAbsentWithAWarningNamingTheKey) {
  const Tamper cases[] = {
      {"score raised", [](nlohmann::json& v) { v["MaxScore"]["int"] = 999999; }},
      {"signature replaced", [](nlohmann::json& v) { v["MaxScore"]["sig"] = std::string(64, '0'); }},
      {"signature cut short", [](nlohmann::json& v) { v["MaxScore"]["sig"] = "ab"; }},
      {"last digit of the signature changed",
       [](nlohmann::json& v) {
         std::string sig = v["MaxScore"]["sig"];
         // Picks a digit that differs from the present one, so the signature changes whatever it
         // was.
         sig.back() = sig.back() == '0' ? '1' : '0';
         v["MaxScore"]["sig"] = sig;
       }},
      {"first digit of the signature changed",
       [](nlohmann::json& v) {
         std::string sig = v["MaxScore"]["sig"];
         sig.front() = sig.front() == '0' ? '1' : '0';
         v["MaxScore"]["sig"] = sig;
       }},
      {"signature in capitals", [](nlohmann::json& v) {
         std::string sig = v["MaxScore"]["sig"];
         // The capitals stand for the same bytes, yet are refused: the signature has to match as
         // text. The cast is needed because toupper is undefined for negative char values.
         for (char& c : sig) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
         v["MaxScore"]["sig"] = sig;
       }},
      {"signature empty", [](nlohmann::json& v) { v["MaxScore"]["sig"] = ""; }},
      {"type changed, same number",
       [](nlohmann::json& v) { v["MaxScore"] = {{"float", 120.0}, {"sig", v["MaxScore"]["sig"]}}; }},
      {"signed value moved to another key",
       [](nlohmann::json& v) {
         // Value and signature are copied together, so the key is the one thing that no longer
         // fits.
         v["Other"] = v["MaxScore"];
         v.erase("MaxScore");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Removes the secret file and any kept copy too, so each case starts with a new secret and its
    // own ".rejected" file.
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(file, ec);
    Log::Clear();
    WriteStore();
    nlohmann::json doc = nlohmann::json::parse(ReadFile(File()));
    c.edit(doc["values"]);
    WriteFile(File(), doc.dump());

    SecurePreferenceStore store(dir.path());
    EXPECT_FALSE(store.HasKey("MaxScore"));
    EXPECT_FALSE(store.HasKey("Other"));
    EXPECT_EQ(store.GetInt("MaxScore", -1), -1);
    // The case that changes the type stores a float, so the key must be absent when read as a
    // float as well.
    EXPECT_FLOAT_EQ(store.GetFloat("MaxScore", -1), -1);
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "does not match its signature"));
    // The warning names the key found in the file, which is 'Other' in the case that moved the
    // value.
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'MaxScore'") || Log::Contains(LogLevel::Warning, "'Other'"));
    // The untouched values still read, and the file as found is kept.
    EXPECT_EQ(store.GetString("Tag"), "abc");
    EXPECT_EQ(ReadFile(File() + ".rejected"), doc.dump());
    ExpectSecretNeverLogged();
  }
}

// Fresh secrets are whole, full-size and never the same twice.
TEST(StoreSecret, FreshSecretsAreFullSizeAndDiffer) {
  std::vector<std::string> made;
  for (int i = 0; i < 8; ++i) {
    std::optional<std::string> secret = StoreSecret::Generate();
    // Generate returns an optional, so the test stops here before an empty one would be
    // dereferenced below.
    ASSERT_TRUE(secret.has_value());
    EXPECT_EQ(secret->size(), StoreSecret::size);
    EXPECT_NE(*secret, std::string(StoreSecret::size, '\0'));
    // Compares with all the earlier secrets and not just the last one; eight secrets give 28
    // pairs.
    for (const std::string& before : made) EXPECT_NE(*secret, before);
    made.push_back(*secret);
  }
}

TEST_F(SecurePreferenceStoreTest, AValueSignedUnderAnotherSecretReadsAsAbsent) {
  {
    SecurePreferenceStore store(dir.path(), std::string("secret-one"));
    store.SetInt("MaxScore", 55);
    store.Save();
  }
  // Shows that the value does read under its own secret, so its absence below comes from the other
  // secret and not from a failed save.
  EXPECT_EQ(SecurePreferenceStore(dir.path(), std::string("secret-one")).GetInt("MaxScore"), 55);
  SecurePreferenceStore other(dir.path(), std::string("secret-two"));
  EXPECT_FALSE(other.HasKey("MaxScore"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "'MaxScore'"));
  for (const auto& entry : Log::Entries()) {
    EXPECT_EQ(entry.message.find("secret-one"), std::string::npos);
    EXPECT_EQ(entry.message.find("secret-two"), std::string::npos);
  }
}

TEST_F(SecurePreferenceStoreTest, AGivenSecretIsUsedInPlaceOfTheSecretFile) {
  SecurePreferenceStore store(dir.path(), std::string("from-settings"));
  store.SetInt("MaxScore", 1);
  store.Save();
  EXPECT_TRUE(std::filesystem::exists(File()));
  EXPECT_FALSE(std::filesystem::exists(SecretFile()));
}

TEST_F(SecurePreferenceStoreTest, ALostSecretFileMakesANewSecretAndOldValuesReadAsAbsent) {
  WriteStore();
  // The values file stays, still signed under the secret that is now gone.
  std::filesystem::remove(SecretFile());
  SecurePreferenceStore store(dir.path());
  EXPECT_FALSE(store.HasKey("MaxScore"));
  EXPECT_TRUE(std::filesystem::exists(SecretFile()));
  // Reads the secret file as it is now, so this covers the newly made secret.
  ExpectSecretNeverLogged();
}

TEST_F(SecurePreferenceStoreTest, ADamagedSecretFileIsKeptAsideAndReplaced) {
  WriteStore();
  WriteFile(SecretFile(), "not hex at all");
  SecurePreferenceStore store(dir.path());
  EXPECT_FALSE(store.HasKey("MaxScore"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "secret file"));
  EXPECT_EQ(ReadFile(SecretFile() + ".damaged"), "not hex at all");
  // Saving and reopening shows that the replacement secret reached the disk; one held just in
  // memory would make this value absent too.
  store.SetInt("MaxScore", 7);
  store.Save();
  EXPECT_EQ(SecurePreferenceStore(dir.path()).GetInt("MaxScore"), 7);
}

TEST_F(SecurePreferenceStoreTest, AWidenedSecretFileIsNarrowedAgain) {
  WriteStore();
  ::chmod(SecretFile().c_str(), 0644);
  // The best still reads, so the widened file keeps its secret and is not replaced by a new one.
  EXPECT_EQ(SecurePreferenceStore(dir.path()).GetInt("MaxScore"), 120);
  struct stat info {};
  ASSERT_EQ(::stat(SecretFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SecurePreferenceStoreTest, AGarbageFileReadsAsEmptyAndIsKeptAside) {
  WriteStore();
  WriteFile(File(), "{\"format\": \"mergetide-pref");
  SecurePreferenceStore store(dir.path());
  EXPECT_FALSE(store.HasKey("MaxScore"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "is damaged"));
  EXPECT_EQ(ReadFile(File() + ".damaged"), "{\"format\": \"mergetide-pref");
}

TEST_F(SecurePreferenceStoreTest, ABestThatCannotBeReadIsNeverReplacedByThisSessionsScore) {
  {
    SecurePreferenceStore store(dir.path());
    store.SetInt("MaxScore", 1121);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadFile(File());
  {
    Application app(ApplicationConfig{.dataDir = dir.path()});
    auto& store = app.Get<SecurePreferenceStore>();
    FileSeam seam;
    // A local copy of the path for the hook to capture by value, so the hook does not depend on
    // the fixture.
    const std::string values = File();
    seam.beforeStep = [values](FileStep step, const std::string& path) {
      // Fails reads of the values file alone. The secret stays readable, so the test shows what an
      // unreadable values file does by itself.
      return !(step == FileStep::Read && path == values);
    };
    store.SetFileSeam(seam);
    EXPECT_EQ(store.GetInt("MaxScore"), 0);
    // Lower than the stored 1121. The session sees a best of 0, so this looks like a new record to
    // it, and writing it would lose the real one.
    store.SetInt("MaxScore", 955);
    app.RunFrames(2);
  }
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "could not read"));
  EXPECT_EQ(ReadFile(File()), before);
  EXPECT_EQ(SecurePreferenceStore(dir.path()).GetInt("MaxScore"), 1121);
}

TEST_F(SecurePreferenceStoreTest, ASecretThatCannotBeWrittenMakesEverySaveSayItDidNotWrite) {
  SecurePreferenceStore store(dir.path());
  FileSeam seam;
  // Refuses to create any file, so the secret cannot be stored. Values signed under a secret that
  // is lost with the session could not be read by the next one.
  seam.beforeStep = [](FileStep step, const std::string&) { return step != FileStep::Create; };
  store.SetFileSeam(seam);
  store.SetInt("MaxScore", 40);
  EXPECT_EQ(store.GetInt("MaxScore"), 40) << "kept in memory";
  EXPECT_TRUE(store.memoryOnly());
  EXPECT_FALSE(store.Save()) << "nothing was stored, so the save must not report success";
  EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(SecurePreferenceStoreTest, ReachableAsAServiceOfTheApplicationDataDir) {
  {
    Application app(ApplicationConfig{.dataDir = dir.path()});
    app.Get<SecurePreferenceStore>().SetInt("MaxScore", 42);
    app.RunFrame();
  }
  EXPECT_EQ(SecurePreferenceStore(dir.path()).GetInt("MaxScore"), 42);
}

TEST_F(SecurePreferenceStoreTest, AnEmptyDataDirSignsInMemoryAndWritesNothing) {
  SecurePreferenceStore store("");
  store.SetInt("MaxScore", 9);
  EXPECT_EQ(store.GetInt("MaxScore"), 9);
  // Memory is all that an empty data dir asks for, so this counts as success, unlike the store
  // above that could not write its secret.
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(SecurePreferenceStoreTest, ASecretKeyIsSnapshottedWithoutItsValueAndNeverOverwrittenByARestore) {
  SecurePreferenceStore store(dir.path());
  store.SetString("DeviceSecret", "0123456789abcdef-do-not-share");
  store.SetInt("MaxScore", 120);
  store.MarkSecret("DeviceSecret");
  const auto snapshot = store.Snapshot();
  ASSERT_EQ(snapshot.size(), 2u) << "the store keeps its shape";
  // The key stays with an empty string in place of its value, so a snapshot shows that the secret
  // exists but not what it is.
  EXPECT_EQ(snapshot.at("DeviceSecret"), PreferenceValue(std::string()));
  EXPECT_EQ(snapshot.at("MaxScore"), PreferenceValue(120));

  // Restoring a snapshot (of this store or another) leaves the secret as it is, here or absent there.
  store.SetInt("MaxScore", 999);
  // This snapshot lacks DeviceSecret, and restoring it must not delete the key. The next one has
  // it with an empty value, which must not blank it either.
  store.Restore({{"MaxScore", PreferenceValue(7)}});
  EXPECT_EQ(store.GetString("DeviceSecret"), "0123456789abcdef-do-not-share");
  EXPECT_EQ(store.GetInt("MaxScore"), 7);
  store.Restore(snapshot);
  EXPECT_EQ(store.GetString("DeviceSecret"), "0123456789abcdef-do-not-share");
  EXPECT_EQ(store.GetInt("MaxScore"), 120);

  // A store that never held it (a playback's) takes the empty value, so it holds as many values.
  SecurePreferenceStore playback("");
  // Nothing is marked secret in this store and it holds no DeviceSecret, so the empty value is
  // taken in and the two snapshots come out equal.
  playback.Restore(snapshot);
  EXPECT_EQ(playback.Snapshot(), snapshot);
}

}  // namespace
}  // namespace mt
