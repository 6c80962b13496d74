#pragma once

#include <string>
#include <string_view>

namespace mtserver {

/// Writes outside text into HTML. Every stored text (names above all) goes through here
/// before it reaches a page: & < > " ' become entities, so the text can neither open a tag
/// nor leave a double- or single-quoted attribute. Bytes that are not valid UTF-8 become
/// U+FFFD, so a browser never reads them as something else.
class HtmlEscape {
 public:
  /// Appends `text`, escaped for HTML text and quoted attribute values, to `out`.
  static void Append(std::string& out, std::string_view text);
  /// `text` escaped for HTML text and quoted attribute values.
  static std::string Of(std::string_view text);
  /// Appends `text` percent-encoded for a URL query value (everything but A-Z a-z 0-9 - . _ ~).
  static void AppendQueryValue(std::string& out, std::string_view text);
};

}  // namespace mtserver
