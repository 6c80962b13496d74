#pragma once

#include <string>
#include <string_view>

namespace mt {

/// HMAC-SHA256 signatures for the tamper-resistant store.
class Hmac {
 public:
  /// The HMAC-SHA256 of `message` under `secret`, as 64 lowercase hex digits.
  static std::string SignHex(std::string_view secret, std::string_view message);
  /// Compares two signatures in time independent of where they differ.
  static bool SameSignature(std::string_view a, std::string_view b);
  /// Overwrites a buffer that held secret bytes before it is released.
  static void Wipe(std::string& bytes);
};

}  // namespace mt
