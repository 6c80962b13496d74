/*
 * Pins each two-letter language code to its Language value and checks that near misses give no
 * language at all.
 */
#include "localization/LanguageCode.h"

#include <gtest/gtest.h>

namespace mergetide {
namespace {

TEST(LanguageCodeTest, TheEightCodesNameTheirLanguagesAndNothingElseDoes) {
  const std::pair<const char*, Language> codes[] = {
      {"ES", Language::Spanish}, {"KR", Language::Korean},  {"DE", Language::German}, {"JP", Language::Japanese},
      {"US", Language::English}, {"RU", Language::Russian}, {"FR", Language::French}, {"CN", Language::Chinese},
  };
  for (const auto& [code, language] : codes) EXPECT_EQ(LanguageFromCode(code), language) << code;
  // The result is an optional, so EXPECT_FALSE means "no language"; case and a trailing space both
  // count.
  for (const char* other : {"", "kr", "EN", "KO", "US ", "ZH"}) EXPECT_FALSE(LanguageFromCode(other)) << other;
}

}  // namespace
}  // namespace mergetide
