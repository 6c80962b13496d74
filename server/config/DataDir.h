#pragma once

#include <optional>
#include <string>

namespace mtserver {

/// The server's data dir and the files in it:
///   version.txt     the version file served at GET /version.txt
///   signing.key     the token signing key (mode 0600)
///   leaderboard.db  the SQLite store (with its -wal and -shm files)
class DataDir {
 public:
  /// The folder to use: `flag` when given, else $XDG_DATA_HOME/mergetide-server, else
  /// ~/.local/share/mergetide-server; nothing (and why in `error`) when neither is set.
  static std::optional<std::string> Resolve(const std::string& flag, std::string& error);
  /// Makes `path` and its parents (the last one mode 0700) when missing; false with the
  /// reason in `error` when it cannot, or when `path` is not a folder.
  static bool Make(const std::string& path, std::string& error);
};

}  // namespace mtserver
