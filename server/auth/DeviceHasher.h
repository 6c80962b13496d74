#pragma once

#include <string>
#include <string_view>

namespace mtserver {

/// Turns a device secret into what the store keeps: HMAC-SHA256 keyed with the store's
/// device salt (32 random bytes of its own), so the secret itself is never stored and a
/// copied store does not give the secrets away. The secret is 256 random bits, so one fast
/// salted hash is as strong as a slow one would be.
class DeviceHasher {
 public:
  /// Hashes with `salt`.
  explicit DeviceHasher(std::string salt) : salt(std::move(salt)) {}
  /// The 32-byte hash of `secret`.
  std::string Hash(std::string_view secret) const;

 private:
  std::string salt;
};

}  // namespace mtserver
