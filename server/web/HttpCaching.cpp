/*
 * Makes an entity tag from a body's bytes and checks it against the list a client sends back.
 * Equal bodies give equal tags, so no state is kept between requests.
 */
#include "server/web/HttpCaching.h"

#include <cstdint>

#include <xxhash.h>

namespace mtserver {

std::string HttpCaching::ETagOf(std::string_view body) {
  const std::uint64_t hash = XXH3_64bits(body.data(), body.size());
  static constexpr char Hex[] = "0123456789abcdef";
  std::string tag(18, '"');
  // The string starts as 18 quotes and only places 1 to 16 are overwritten, lowest digit last;
  // leading zeros stay, so the length is fixed.
  for (int i = 0; i < 16; ++i) tag[static_cast<std::size_t>(16 - i)] = Hex[(hash >> (4 * i)) & 0xf];
  return tag;
}

bool HttpCaching::Matches(std::string_view ifNoneMatch, std::string_view etag) {
  while (!ifNoneMatch.empty()) {
    // Cutting at every comma suits tags from ETagOf, which hold only hex digits between their
    // quotes.
    const std::size_t comma = ifNoneMatch.find(',');
    std::string_view item = ifNoneMatch.substr(0, comma);
    ifNoneMatch = comma == std::string_view::npos ? std::string_view{} : ifNoneMatch.substr(comma + 1);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (item == "*") return true;
    // Only the header's item loses its weak mark, so `etag` must be passed without one.
    if (item.starts_with("W/")) item.remove_prefix(2);
    if (item == etag) return true;
  }
  return false;
}

}  // namespace mtserver
