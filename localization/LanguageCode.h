#pragma once

#include <optional>
#include <string_view>

#include "localization/Language.h"

namespace mergetide {

/// The language of a language button's code ("ES", "KR", "DE", "JP", "US", "RU", "FR",
/// "CN"), or nothing for any other string.
std::optional<Language> LanguageFromCode(std::string_view code);

}  // namespace mergetide
