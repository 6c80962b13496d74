/*
 * Turns the last entry of a page into opaque text and strictly parses such text back, refusing
 * whatever does not fit the form.
 */
#include "server/core/Cursor.h"

#include <charconv>

#include "server/auth/Base64Url.h"

namespace mtserver {
namespace {

// Takes one number off the front of `rest`. A colon must follow unless this is the last field, so
// "500:17:42" parses while two or four fields fail.
bool ParseField(std::string_view& rest, std::int64_t& value, bool last) {
  const std::size_t colon = rest.find(':');
  if (last != (colon == std::string_view::npos)) return false;
  const std::string_view field = rest.substr(0, colon);
  // Twenty characters hold the longest 64-bit value, the minimum with its sign.
  if (field.empty() || field.size() > 20) return false;
  auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc{} || end != field.data() + field.size()) return false;
  rest = last ? std::string_view{} : rest.substr(colon + 1);
  return true;
}

}  // namespace

std::string Cursor::Encode(const ScoreEntry& last) {
  return Base64Url::Encode("c1:" + std::to_string(last.score) + ":" + std::to_string(last.reachedAt) + ":" +
                           std::to_string(last.playerId));
}

std::optional<ScoreEntry> Cursor::Decode(std::string_view text) {
  // The longest plain text is 65 bytes, about 88 characters once encoded, so 96 leaves room.
  if (text.empty() || text.size() > 96) return std::nullopt;
  const auto plain = Base64Url::Decode(text);
  if (!plain || plain->rfind("c1:", 0) != 0) return std::nullopt;
  std::string_view rest = std::string_view(*plain).substr(3);
  ScoreEntry entry;
  if (!ParseField(rest, entry.score, false) || !ParseField(rest, entry.reachedAt, false) ||
      !ParseField(rest, entry.playerId, true)) {
    return std::nullopt;
  }
  return entry;
}

}  // namespace mtserver
