#pragma once

#include <optional>
#include <string>

namespace mtserver {

/// The server's token signing key: 32 random bytes in a file of the data dir, made at the
/// first start with mode 0600 (only the server's user may read it) and read at every later
/// start. The key never appears in a log or an answer.
class SigningKeyFile {
 public:
  /// The key in `path`, made there first when the file does not exist. Nothing (and the
  /// reason in `error`) when the file cannot be made or read, is not 32 bytes, or can be
  /// read by other users.
  static std::optional<std::string> LoadOrCreate(const std::string& path, std::string& error);
};

}  // namespace mtserver
