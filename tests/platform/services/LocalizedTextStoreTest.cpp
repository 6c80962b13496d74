/*
 * Exercises the text store with the game's own table and with small or damaged ones. A lookup
 * takes the text in the current language, then the English one, then the key's own name, so a
 * label always has something to show. The chosen language lives in the preference store, which is
 * why the tests about keeping it give the application a data folder. Warnings and errors are read
 * back from the shared log.
 */
#include "services/LocalizedTextStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/Application.h"
#include "core/Log.h"
#include "platform/store/TempDir.h"
#include "store/PreferenceStore.h"
#include "support/BuildPaths.h"

namespace mt {
namespace {

const std::string tablePath = std::string(MERGETIDE_SOURCE_DIR) + "/assets/localization.json";

// The game's text keys and its eight languages.
const char* const gameKeys[] = {
    "StartTouchText", "BgmVolumeText",   "SfxVolumeText",   "ViewRankText",
    "CreditText",     "VibrationText",   "BackText",        "WorldRankText",
    "MyScoreText",    "ResumeText",      "BackToTitleText", "MyBestScoreText",
    "RestartText",    "LeaderBoardText", "LeaderBoardErrorText", "ReLoginLeaderboard",
    // playfeel
    "NewBestText", "ChainText",
    // web
    "WebAllTimeText", "WebWeekText", "WebDayText", "WebRankText",
    "WebPlayerText", "WebScoreText", "WebSearchText", "WebSearchButtonText",
    "WebNoMatchText", "WebEmptyText", "WebNextText", "WebPreviousText",
    "WebBestText", "WebBestMadeText", "WebNotRankedText", "WebNotFoundText",
    // title
    "NoInternetText", "LowerVersionText", "NoAdsNoticeText"};
const SystemLanguage gameLanguages[] = {SystemLanguage::Korean,  SystemLanguage::English, SystemLanguage::Japanese,
                                        SystemLanguage::Chinese, SystemLanguage::French,  SystemLanguage::German,
                                        SystemLanguage::Spanish, SystemLanguage::Russian};

// Each test that needs an application makes its own, since some need a data folder or two runs in
// a row. The log is shared by all tests and is cleared first so that counts and searches see only
// the current one.
class LocalizedTextStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  testing::TempDir dir;
};

TEST_F(LocalizedTextStoreTest, EveryGameKeyHasItsOwnTextInEveryLanguage) {
  Application app;
  LocalizedTextStore texts(tablePath);
  ASSERT_TRUE(texts.tableLoaded());
  EXPECT_EQ(texts.languages().size(), std::size(gameLanguages));
  // The table may hold more keys than the list above, but not fewer.
  EXPECT_GE(texts.keys().size(), std::size(gameKeys));  // later keys are checked with the game's TextKey
  for (SystemLanguage language : gameLanguages) {
    texts.SetCurrentLanguage(language);
    std::set<std::string> distinct;
    for (const char* key : gameKeys) {
      SCOPED_TRACE(std::string(key) + " in " + std::string(SystemLanguageName(language)));
      EXPECT_TRUE(texts.HasText(key, language));
      std::string text = texts.GetText(key);
      // A missing text comes back as the key itself, so this catches a gap that a test for an
      // empty string would miss.
      EXPECT_NE(text, key);
      EXPECT_EQ(text.find('{'), std::string::npos) << "slider captions are formatted around the word";
      distinct.insert(text);
    }
    // Different labels (the key names' meanings differ in every language).
    EXPECT_EQ(distinct.size(), std::size(gameKeys)) << SystemLanguageName(language);
  }
  // Falling back to English or to a key name logs a warning, so silence shows that each text was
  // found directly.
  EXPECT_FALSE(Log::Contains(LogLevel::Warning, "LocalizedTextStore"));
}

TEST_F(LocalizedTextStoreTest, SwitchingTheLanguageChangesTheTexts) {
  Application app;
  LocalizedTextStore texts(tablePath);
  EXPECT_EQ(texts.GetCurrentLanguage(), SystemLanguage::English);
  EXPECT_EQ(texts.GetText("MyScoreText"), "My Score");
  texts.SetCurrentLanguage(SystemLanguage::Korean);
  EXPECT_EQ(texts.GetText("MyScoreText"), "내 점수");
  texts.SetCurrentLanguage(SystemLanguage::Japanese);
  EXPECT_EQ(static_cast<int>(texts.GetCurrentLanguage()), 22);
  EXPECT_EQ(texts.GetText("BackText"), "戻る");
}

TEST_F(LocalizedTextStoreTest, TheChosenLanguageIsKeptForTheNextRun) {
  {
    // The inner block ends the first application before the second one opens the same folder, as
    // in two runs of the game.
    Application app(ApplicationConfig{.dataDir = dir.path()});
    LocalizedTextStore texts(tablePath);
    texts.SetCurrentLanguage(SystemLanguage::German);
  }
  Application app(ApplicationConfig{.dataDir = dir.path()});
  LocalizedTextStore texts(tablePath);
  EXPECT_EQ(texts.GetCurrentLanguage(), SystemLanguage::German);
  EXPECT_EQ(texts.GetText("RestartText"), "Neustart");
}

TEST_F(LocalizedTextStoreTest, LanguageNumbersFollowThePlatformList) {
  const std::pair<SystemLanguage, int> numbers[] = {
      {SystemLanguage::Chinese, 6},  {SystemLanguage::English, 10}, {SystemLanguage::French, 14},
      {SystemLanguage::German, 15},  {SystemLanguage::Japanese, 22}, {SystemLanguage::Korean, 23},
      {SystemLanguage::Russian, 30}, {SystemLanguage::Spanish, 34},  {SystemLanguage::Unknown, 42}};
  for (auto [language, number] : numbers) {
    // The choice is stored as an integer, so a changed number would turn a player's saved language
    // into another one. The name has to lead back to the same value as well, Unknown included.
    EXPECT_EQ(static_cast<int>(language), number);
    EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language);
  }
}

TEST_F(LocalizedTextStoreTest, AnUnknownStoredLanguageStartsInEnglish) {
  Application app(ApplicationConfig{.dataDir = dir.path()});
  // Written before the text store is made, so that it finds the bad number when it looks for the
  // saved language.
  app.Get<PreferenceStore>().SetInt(LocalizedTextStore::languageKey, 999);
  LocalizedTextStore texts(tablePath);
  EXPECT_EQ(texts.GetCurrentLanguage(), SystemLanguage::English);
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "unknown"));
}

TEST_F(LocalizedTextStoreTest, ALanguageWithoutTextsFallsBackToEnglish) {
  Application app;
  LocalizedTextStore texts(tablePath);
  texts.SetCurrentLanguage(SystemLanguage::Italian);
  // The choice itself stands even though the table has no Italian; only the lookup turns to
  // English.
  EXPECT_EQ(texts.GetCurrentLanguage(), SystemLanguage::Italian);
  EXPECT_EQ(texts.GetText("CreditText"), "Credits");
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "English is shown"));
}

TEST_F(LocalizedTextStoreTest, AMissingKeyYieldsItsNameWithOneWarning) {
  Application app;
  LocalizedTextStore texts(tablePath);
  EXPECT_EQ(texts.GetText("NoSuchText"), "NoSuchText");
  EXPECT_EQ(texts.GetText("NoSuchText"), "NoSuchText");
  int warnings = 0;
  // The comparison adds 1 for each entry that names the key in quotes. Two lookups must leave a
  // single entry, or a label refreshed often would flood the log.
  for (const auto& entry : Log::Entries()) warnings += entry.message.find("'NoSuchText'") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

TEST_F(LocalizedTextStoreTest, AMissingOrDamagedTableIsAnErrorAndEveryKeyShowsItsName) {
  // The first 300 characters break off inside the JSON, so it does not parse. The array below does
  // parse but is not the object a table needs, and absent.json is never written.
  testing::WriteFile(dir / "truncated.json", testing::ReadFile(tablePath).substr(0, 300));
  testing::WriteFile(dir / "array.json", "[\"MyScoreText\"]");
  const std::string paths[] = {dir / "absent.json", dir / "truncated.json", dir / "array.json"};
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    Log::Clear();
    Application app;
    LocalizedTextStore texts(path);
    EXPECT_EQ(texts.GetText("MyScoreText"), "MyScoreText");
    EXPECT_FALSE(texts.tableLoaded());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "text table"));
    // Changing the language must work without a table too, and lookups still answer with the key.
    texts.SetCurrentLanguage(SystemLanguage::Korean);
    EXPECT_EQ(texts.GetText("BackText"), "BackText");
  }
}

TEST_F(LocalizedTextStoreTest, ABadEntryIsSkippedAndTheRestStillServes) {
  // Three kinds of damage: a language name that is not known, a number in place of a text, and a
  // string in place of a key's texts. Each is dropped by itself, so the English "Back" beside the
  // bad Korean entry survives.
  testing::WriteFile(dir / "table.json", R"({"languages": ["English", "Klingon"],
    "texts": {"BackText": {"English": "Back", "Korean": 5}, "Broken": "x", "RestartText": {"English": "Restart"}}})");
  Application app;
  LocalizedTextStore texts(dir / "table.json");
  EXPECT_TRUE(texts.tableLoaded());
  EXPECT_EQ(texts.GetText("RestartText"), "Restart");
  EXPECT_EQ(texts.GetText("BackText"), "Back");
  EXPECT_EQ(texts.GetText("Broken"), "Broken");
  EXPECT_EQ(texts.languages(), std::vector<SystemLanguage>{SystemLanguage::English});
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Klingon"));
}

// Found by fuzzing the table: an empty English text under a language without its own text
// gave an empty label instead of the key.
TEST_F(LocalizedTextStoreTest, AnEmptyTextNeverReachesALabel) {
  LocalizedTextStore texts("");
  // The table is given as text, without a file, and no application exists in this test.
  texts.LoadTableText(R"({"languages": ["English", "Korean"],
                          "texts": {"BackText": {"English": ""}, "StartTouchText": {"English": "", "Korean": "시작"}}})");
  for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::Korean}) {
    SCOPED_TRACE(static_cast<int>(language));
    texts.SetCurrentLanguage(language);
    // Korean has no entry for this key and the English one is empty. An empty text counts as
    // missing, so both languages end at the key.
    EXPECT_EQ(texts.GetText("BackText"), "BackText");
  }
  // The loop above left Korean selected, which has a text of its own here.
  EXPECT_EQ(texts.GetText("StartTouchText"), "시작");
  texts.SetCurrentLanguage(SystemLanguage::English);
  // The fallback leads only to English, never to another language: the Korean text is not
  // borrowed, and the key is shown.
  EXPECT_EQ(texts.GetText("StartTouchText"), "StartTouchText");
}

TEST_F(LocalizedTextStoreTest, TheDefaultTableIsFoundFromTheProgramsFolder) {
  // Only the file's presence is checked; its contents are covered by the tests that load
  // tablePath.
  EXPECT_TRUE(std::filesystem::exists(LocalizedTextStore::DefaultTablePath()))
      << LocalizedTextStore::DefaultTablePath();
}

}  // namespace
}  // namespace mt
