#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace mtserver {

/// The game's eight languages as the web pages know them: a short code for URLs, cookies
/// and the html lang attribute, and the name the text table (assets/localization.json) uses.
struct WebLanguage {
  /// "ko", "en", ...
  std::string_view code;
  /// "Korean", "English", ... (a column of the text table)
  std::string_view tableName;
  /// The language's own name, for the language switch.
  std::string_view ownName;

  /// The eight, in the order the switch shows them.
  static const std::array<WebLanguage, 8>& All();
  /// English: used when nothing the browser asks for is one of the eight.
  static const WebLanguage& Fallback();
  /// The language whose code is `code` (case-insensitive), or nothing.
  static const WebLanguage* FromCode(std::string_view code);
  /// The language an Accept-Language header prefers among the eight: the highest q wins,
  /// the earlier on equal q; "ko-KR" matches "ko", "zh-Hant" matches "zh", "*" matches
  /// English; q=0 rules a language out. Nothing when none fits.
  static const WebLanguage* FromAcceptLanguage(std::string_view header);
  /// The page's language: the `lang` query value when it names one of the eight, else the
  /// `lang` cookie when it does, else Accept-Language, else English.
  static const WebLanguage& Choose(std::string_view query, std::string_view cookie, std::string_view acceptLanguage);
};

}  // namespace mtserver
