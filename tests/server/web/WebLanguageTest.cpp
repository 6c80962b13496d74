#include "server/web/WebLanguage.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

std::string Chosen(std::string_view query, std::string_view cookie, std::string_view accept) {
  return std::string(WebLanguage::Choose(query, cookie, accept).code);
}

TEST(WebLanguage, AcceptLanguagePicksTheBestOfTheEight) {
  const std::pair<const char*, const char*> cases[] = {
      {"ko-KR,ko;q=0.9,en-US;q=0.8,en;q=0.7", "ko"},
      {"ru", "ru"},
      {"pt-BR,pt;q=0.9,de;q=0.5,fr;q=0.6", "fr"},   // Portuguese is not one: the best of the rest
      {"zh-Hant-TW", "zh"},
      {"JA", "ja"},
      {"en;q=0.5, es;q=0.5", "en"},                // equal weights: the first
      {"de;q=0, ru;q=0.1", "ru"},                  // q=0 rules German out
      {"pt, *;q=0.1", "en"},                       // any language: English
      {"fr;q=2, de", "de"},                        // a malformed weight is skipped
      {"fr;q=0.x", "en"},
      {"", "en"},
      {"xx-YY, ,;;", "en"},
      {"kor, ko-", "ko"},                          // "kor" is not "ko"; "ko-" is
  };
  for (const auto& [header, code] : cases) EXPECT_EQ(Chosen("", "", header), code) << header;
}

TEST(WebLanguage, TheUrlBeatsTheCookieWhichBeatsTheBrowser) {
  EXPECT_EQ(Chosen("ja", "ru", "de"), "ja");
  EXPECT_EQ(Chosen("", "ru", "de"), "ru");
  EXPECT_EQ(Chosen("xx", "RU", "de"), "ru");   // a code not of the eight is passed over
  EXPECT_EQ(Chosen("<b>", "zz", "de-AT"), "de");
  EXPECT_EQ(Chosen("", "", ""), "en");
}

TEST(WebLanguage, EachOfTheEightHasItsTableColumn) {
  for (const WebLanguage& language : WebLanguage::All()) {
    EXPECT_EQ(WebLanguage::FromCode(language.code), &language);
    EXPECT_FALSE(language.tableName.empty());
  }
  EXPECT_EQ(WebLanguage::FromCode("ko")->tableName, "Korean");
  EXPECT_EQ(WebLanguage::FromCode("zh")->tableName, "Chinese");
}

}  // namespace
}  // namespace mtserver
