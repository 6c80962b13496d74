#pragma once

#include <string>
#include <string_view>

namespace mtserver {

/// HMAC-SHA256 (OpenSSL) and the constant-time comparison that checking one needs.
class HmacSha256 {
 public:
  /// The 32-byte signature of `message` under `key`.
  static std::string Sign(std::string_view key, std::string_view message);
  /// True when `a` and `b` are equal, in a time that depends only on their length.
  static bool SameBytes(std::string_view a, std::string_view b);
};

}  // namespace mtserver
