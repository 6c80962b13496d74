#pragma once

#include <optional>
#include <string>

namespace mtserver {

/// The version file the game reads at its title screen: "<data dir>/version.txt", served
/// as it stands at GET /version.txt, so an operator can edit it while the server runs.
class VersionFile {
 public:
  /// The body made on the first start: both keys at `gameVersion`, so that version passes.
  static std::string FirstBody(const std::string& gameVersion);
  /// Makes `path` with FirstBody when it does not exist (an existing file is left alone).
  /// False, with the reason in `error`, when it cannot be made.
  static bool Ensure(const std::string& path, const std::string& gameVersion, bool& created, std::string& error);
  /// The file's bytes now, or nothing when it cannot be read. At most 64 KiB are read.
  static std::optional<std::string> Read(const std::string& path);
};

}  // namespace mtserver
