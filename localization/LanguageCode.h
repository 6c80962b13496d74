#pragma once

#include <optional>
#include <string_view>

#include "localization/Language.h"

namespace mergetide {

/// The language of an options-window code ("ES", "KR", "DE", "JP", "US", "RU", "FR", "CN"),
/// or nothing for any other text (codes are matched exactly, upper case).
std::optional<Language> LanguageFromCode(std::string_view code);

}  // namespace mergetide
