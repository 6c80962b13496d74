/*
 * Turns a button's code into a Language by a linear scan of a fixed table.
 */
#include "localization/LanguageCode.h"

#include <array>
#include <utility>

namespace mergetide {

std::optional<Language> LanguageFromCode(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, Language>, 8> codes = {{
      {"ES", Language::Spanish},
      {"KR", Language::Korean},
      {"DE", Language::German},
      {"JP", Language::Japanese},
      {"US", Language::English},
      {"RU", Language::Russian},
      {"FR", Language::French},
      {"CN", Language::Chinese},
  }};
  // The match is exact and case-sensitive: "US" gives English, while "us", "EN" and an empty
  // string fall through to nullopt.
  for (const auto& [name, language] : codes) {
    if (name == code) return language;
  }
  return std::nullopt;
}

}  // namespace mergetide
