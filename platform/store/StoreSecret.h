#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "store/FileSeam.h"

namespace mt {

/// The per-install secret that signs the tamper-resistant store: 32 bytes from the
/// system's CSPRNG, kept as 64 hex digits in its own file with owner-only permissions
/// (0600). Its bytes never appear in a log line.
class StoreSecret {
 public:
  /// Bytes in a generated secret.
  static constexpr std::size_t size = 32;

  /// A fresh secret of `size` random bytes; nothing (with an error in the log) when the
  /// CSPRNG fails.
  static std::optional<std::string> Generate();
  /// The secret kept at `path`; one is generated and written (0600) when the file is
  /// missing. A damaged file is moved aside and replaced. Nothing when the secret can
  /// neither be read nor written (the store then keeps memory only).
  static std::optional<std::string> LoadOrCreate(const std::string& path, const FileSeam& seam = {});
};

}  // namespace mt
