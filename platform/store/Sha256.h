#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace mt {

/// SHA-256 and its HMAC, for the build that has no OpenSSL (the browser's); the desktop
/// signs with OpenSSL, and the two agree bit for bit.
class Sha256 {
 public:
  /// A digest's 32 bytes.
  using Digest = std::array<std::uint8_t, 32>;
  /// The SHA-256 of `message`.
  static Digest Of(std::string_view message);
  /// The HMAC-SHA256 of `message` under `secret`.
  static Digest Hmac(std::string_view secret, std::string_view message);
  /// The bytes as lowercase hex digits.
  static std::string Hex(const Digest& digest);

 private:
  void Add(std::string_view bytes);
  Digest Finish();
  void Block(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes added
};

}  // namespace mt
