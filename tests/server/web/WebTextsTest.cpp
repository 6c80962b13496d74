/*
 * Checks how the words of the web pages are read from the JSON localization table. The table in
 * the source tree must load, the first place in a fixed order that has a table wins, and a table
 * lacking a needed word is refused. A failed load returns null and leaves its reason in the error
 * string.
 */
#include "server/web/WebTexts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"

namespace mtserver {
namespace {

TEST(WebTexts, EveryWordOfThePagesIsInTheGamesTableInAllEightLanguages) {
  std::string error;
  auto texts = WebTexts::LoadFile(WebTexts::SourceDir() + "/assets/localization.json", error);
  // A table with a missing word or language does not load, so a non-null result already covers the
  // words the loader requires; the lines below sample a few values.
  ASSERT_NE(texts, nullptr) << error;
  EXPECT_EQ(texts->Get("WebWeekText", *WebLanguage::FromCode("ko")), "이번 주");
  EXPECT_EQ(texts->Get("WebWeekText", *WebLanguage::FromCode("ru")), "На этой неделе");
  EXPECT_EQ(texts->Get("LeaderBoardText", *WebLanguage::FromCode("de")), "Bestenliste");
}

TEST(WebTexts, TheTableIsFoundNextToTheProgramThenInstalledThenInTheSourceTree) {
  TempDir dir;
  namespace fs = std::filesystem;
  const std::string bin = dir / "prefix/bin";
  const std::string source = dir / "src";
  const auto places = WebTexts::Places(bin, source);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], bin + "/assets/localization.json");
  // The installed place is found from the program's own directory: prefix/bin leads to
  // prefix/share.
  EXPECT_EQ(places[1], dir / "prefix/share/mergetide/localization.json");
  EXPECT_EQ(places[2], source + "/assets/localization.json");

  std::string error;
  // None of the three files exists yet, and the error must name each place tried.
  EXPECT_EQ(WebTexts::Load(places, error), nullptr);
  for (const std::string& place : places) EXPECT_NE(error.find(place), std::string::npos) << error;

  const std::string table = WebTexts::SourceDir() + "/assets/localization.json";
  // The second place is filled before the first, so the last load, with both present, shows that
  // the earlier place wins.
  fs::create_directories(fs::path(places[1]).parent_path());
  fs::copy_file(table, places[1]);
  auto installed = WebTexts::Load(places, error);
  ASSERT_NE(installed, nullptr) << error;
  EXPECT_EQ(installed->Path(), places[1]);
  fs::create_directories(fs::path(places[0]).parent_path());
  fs::copy_file(table, places[0]);
  EXPECT_EQ(WebTexts::Load(places, error)->Path(), places[0]);
}

TEST(WebTexts, ATableWithoutAWordThePagesNeedIsRefusedByName) {
  TempDir dir;
  // Each case gets one step further than the one before: unreadable, then without the entry, then
  // with an entry lacking a language.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "not the expected JSON"},
      {R"({"texts": {}})", "has no LeaderBoardText"},
      {R"({"texts": {"LeaderBoardText": {"English": "Leaderboard"}}})", "has no Korean text for LeaderBoardText"},
  };
  for (const auto& [content, message] : cases) {
    std::ofstream(dir / "table.json") << content;
    std::string error;
    EXPECT_EQ(WebTexts::LoadFile(dir / "table.json", error), nullptr) << content;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace mtserver
