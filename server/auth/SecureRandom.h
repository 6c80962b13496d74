#pragma once

#include <cstddef>
#include <string>

namespace mtserver {

/// Bytes from the operating system's cryptographic random source (OpenSSL's RAND_bytes).
class SecureRandom {
 public:
  /// `count` random bytes. Aborts the process if the source fails: a server that cannot
  /// make keys must not make weak ones.
  static std::string Bytes(std::size_t count);
};

}  // namespace mtserver
