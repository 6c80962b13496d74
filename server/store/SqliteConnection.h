#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "server/store/SqliteStatement.h"
#include "server/store/StoreError.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mtserver {

/// One open SQLite connection with its prepared statements kept for reuse. Used by one
/// thread at a time (its owner: the writer thread, or a reader that borrowed it).
class SqliteConnection {
 public:
  /// Opens the database file at `path` (made when missing), in WAL mode with full syncs,
  /// so a committed transaction is on disk before the commit returns.
  static std::unique_ptr<SqliteConnection> Open(const std::string& path, StoreFailure& failure);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  /// The statement for `sql` (prepared on first use), ready to bind.
  SqliteStatement Prepare(const std::string& sql);
  /// Runs SQL without parameters (schema, pragmas); false on failure.
  bool Run(const char* sql);
  /// Runs one statement without parameters through the kept prepared statements (BEGIN,
  /// SAVEPOINT, COMMIT: the writer runs them for every group and job); false on failure.
  bool RunKept(const std::string& sql);
  /// The failure of the last call, as a StoreFailure (`what` says what was under way).
  StoreFailure LastFailure(const std::string& what) const;
  /// How many rows the last statement changed.
  int Changes() const;
  /// The raw handle, for the few calls that need it.
  sqlite3* Handle() const { return db; }

 private:
  explicit SqliteConnection(sqlite3* db) : db(db) {}

  sqlite3* db;
  std::unordered_map<std::string, sqlite3_stmt*> statements;
  int prepareError = 0;
};

/// Maps an SQLite result code to the store's failure kinds.
StoreError StoreErrorOf(int sqliteCode);

}  // namespace mtserver
