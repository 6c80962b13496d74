/*
 * Turns text into HTML or URL-safe form in one pass, appending to a string the caller owns. Append
 * replaces the five markup characters first, then lets Utf8Length judge whatever starts at the
 * current byte and copies a valid sequence whole. AppendQueryValue works byte by byte and does not
 * check UTF-8.
 */
#include "server/web/HtmlEscape.h"

namespace mtserver {
namespace {

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF are not valid).
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned min = 0;
  unsigned value = 0;
  if (lead < 0x80) return 1;
  // C0 and C1 are left out because they could only start overlong forms of ASCII, and F5 and up
  // because they would pass U+10FFFF.
  if (lead >= 0xc2 && lead <= 0xdf) length = 2, min = 0x80, value = lead & 0x1f;
  else if (lead >= 0xe0 && lead <= 0xef) length = 3, min = 0x800, value = lead & 0x0f;
  else if (lead >= 0xf0 && lead <= 0xf4) length = 4, min = 0x10000, value = lead & 0x07;
  else return 0;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3f);
  }
  // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800, and F4 90 80
  // 80 to 0x110000.
  if (value < min || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  return length;
}

}  // namespace

void HtmlEscape::Append(std::string& out, std::string_view text) {
  out.reserve(out.size() + text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    switch (c) {
      // Each `continue` goes on with the while loop, past the UTF-8 check. Output is not scanned
      // again, so the & of an entity is not escaped twice.
      case '&': out += "&amp;"; ++at; continue;
      case '<': out += "&lt;"; ++at; continue;
      case '>': out += "&gt;"; ++at; continue;
      case '"': out += "&quot;"; ++at; continue;
      case '\'': out += "&#39;"; ++at; continue;
      default: break;
    }
    const std::size_t length = Utf8Length(text.substr(at));
    if (length == 0) {
      out += "\xEF\xBF\xBD";
      // Only one byte is skipped, so good text right after a bad byte survives: E2 followed by "("
      // gives U+FFFD and then "(".
      ++at;
      continue;
    }
    if (length == 1 && static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
      out += "\xEF\xBF\xBD";  // control characters never reach a page
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
}

std::string HtmlEscape::Of(std::string_view text) {
  std::string out;
  Append(out, text);
  return out;
}

void HtmlEscape::AppendQueryValue(std::string& out, std::string_view text) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  for (const char c : text) {
    // Unsigned, so that the shift below gives an index from 0 to 15 for bytes above 0x7F too. A
    // space becomes %20, and the two bytes C3 A9 become %C3%A9.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || c == '-' ||
        c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += Hex[byte >> 4];
      out += Hex[byte & 0x0f];
    }
  }
}

}  // namespace mtserver
