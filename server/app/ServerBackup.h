#pragma once

#include <string>

#include "server/config/ServerConfig.h"

namespace mtserver {

/// `mergetide-server --backup DIR`: a consistent copy of the stores of the server on a data
/// dir, taken while it runs (or not), into the new folder DIR (mode 0700):
///   leaderboard.db  players, scores and bests (SQLite's online backup)
///   runs.db         the replay uploads and their verdicts (copied just before it)
///   signing.key     the token key (mode 0600), version.txt as it stands
/// Every score acknowledged before the backup began is in it. The folder appears whole or not
/// at all (it is filled under a temporary name, synced, then renamed). To restore: stop the
/// server, put these files into an empty data dir (or over the old ones, removing the old
/// leaderboard.db-wal, -shm and runs.db-wal, -shm), start it.
class ServerBackup {
 public:
  /// Takes the backup of `config`'s data dir into `dir`; false, with the reason in `error`,
  /// when it cannot (nothing is left at `dir` then). A PostgreSQL store is refused: pg_dump backs it up.
  static bool Run(const ServerConfig& config, const std::string& dir, std::string& error);
};

}  // namespace mtserver
