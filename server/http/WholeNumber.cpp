/*
 * Parses a number from request text and refuses it unless the parse uses up the whole text.
 */
#include "server/http/WholeNumber.h"

#include <charconv>

namespace mtserver {

std::optional<std::int64_t> WholeNumber(std::string_view text, std::int64_t most) {
  if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12a" parses as 12 and only the
  // end check refuses it.
  if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > most) return std::nullopt;
  return value;
}

}  // namespace mtserver
