#pragma once

#include <string>

namespace mtserver {

/// A consistent copy of a live SQLite database, taken with SQLite's online backup from a
/// connection of its own: every transaction committed before the copy began is in it, also
/// those still only in the write-ahead log, and the server's writes go on meanwhile (the copy
/// reads one snapshot in a single read transaction). The copy is a whole database in rollback
/// journal mode, synced to disk.
class SqliteBackup {
 public:
  /// Copies the database at `from` (which must exist; it is never made or changed) into the new
  /// file `to`. False, with the reason in `error`, when it cannot (`to` is then not left behind).
  static bool Copy(const std::string& from, const std::string& to, std::string& error);
};

}  // namespace mtserver
