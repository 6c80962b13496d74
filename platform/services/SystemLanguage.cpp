/*
 * Converts languages to and from their names and numbers through one table, where a language's
 * number is its index. The conversions cast between index and enum, so the table must keep the
 * enum's order.
 */
#include "services/SystemLanguage.h"

#include <array>

namespace mt {
namespace {

constexpr std::array<std::string_view, 43> names = {
    "Afrikaans", "Arabic",     "Basque",   "Belarusian", "Bulgarian",     "Catalan",    "Chinese",
    "Czech",     "Danish",     "Dutch",    "English",    "Estonian",      "Faroese",    "Finnish",
    "French",    "German",     "Greek",    "Hebrew",     "Hungarian",     "Icelandic",  "Indonesian",
    "Italian",   "Japanese",   "Korean",   "Latvian",    "Lithuanian",    "Norwegian",  "Polish",
    "Portuguese", "Romanian",  "Russian",  "SerboCroatian", "Slovak",     "Slovenian",  "Spanish",
    "Swedish",   "Thai",       "Turkish",  "Ukrainian",  "Vietnamese",    "ChineseSimplified",
    "ChineseTraditional", "Unknown"};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  // A negative number becomes a huge index here, so it reads as "Unknown" like one past the end.
  auto index = static_cast<std::size_t>(language);
  return index < names.size() ? names[index] : names.back();
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The match is exact, case included: "Korean" gives 23, "korean" nothing.
    if (names[i] == name) return static_cast<SystemLanguage>(i);
  }
  return std::nullopt;
}

std::optional<SystemLanguage> SystemLanguageFromValue(int value) {
  // Valid numbers are 0 to 42, so 42 ("Unknown") passes and 43 does not.
  if (value < 0 || static_cast<std::size_t>(value) >= names.size()) return std::nullopt;
  return static_cast<SystemLanguage>(value);
}

}  // namespace mt
