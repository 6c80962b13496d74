#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace mtserver {

/// URL-safe Base64 without padding (RFC 4648 §5), for tokens and cursors.
class Base64Url {
 public:
  /// The text form of `bytes`.
  static std::string Encode(std::string_view bytes);
  /// The bytes of `text`; nothing when it holds anything but the alphabet or has an
  /// impossible length or stray bits.
  static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace mtserver
