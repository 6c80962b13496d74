#pragma once

#include <string>
#include <string_view>

namespace mtserver {

/// Entity tags for the pages and their files.
class HttpCaching {
 public:
  /// The strong entity tag of `body`: its quoted 64-bit XXH3 hash in hex.
  static std::string ETagOf(std::string_view body);
  /// True when an If-None-Match header value names `etag` (or is "*"); weak tags
  /// (W/"...") compare by their value, as RFC 9110 asks for this header.
  static bool Matches(std::string_view ifNoneMatch, std::string_view etag);
};

}  // namespace mtserver
