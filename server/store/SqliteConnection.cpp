#include "server/store/SqliteConnection.h"

#include <sqlite3.h>

namespace mtserver {

StoreError StoreErrorOf(int sqliteCode) {
  switch (sqliteCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT: return StoreError::Corrupt;
    case SQLITE_FULL: return StoreError::DiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM: return StoreError::Unavailable;
    default: return StoreError::Internal;
  }
}

namespace {

// SQLite's memory statistics take one process-wide lock around every allocation, which every
// reader and the writer then queue for; the server reads none of them. Set once, before the
// library starts (a later call is refused and changes nothing).
void SkipMemoryStatistics() {
  static const bool once = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)once;
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, StoreFailure& failure) {
  SkipMemoryStatistics();
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection(db));
  if (rc != SQLITE_OK) {
    failure = connection->LastFailure("opening " + path);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, 5000);
  // Small pages: a submit dirties one random leaf per window, and every dirty page is written
  // to the log and synced at the commit. (Only a new file takes it; an existing one keeps its own.)
  connection->Run("PRAGMA page_size=1024");
  // WAL lets readers go on while the writer commits; FULL syncs the log on every commit.
  if (!connection->Run("PRAGMA journal_mode=WAL") || !connection->Run("PRAGMA synchronous=FULL") ||
      !connection->Run("PRAGMA foreign_keys=ON")) {
    failure = connection->LastFailure("setting up " + path);
    return nullptr;
  }
  return connection;
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
  sqlite3_close_v2(db);
}

SqliteStatement SqliteConnection::Prepare(const std::string& sql) {
  auto found = statements.find(sql);
  if (found != statements.end()) return SqliteStatement(found->second);
  sqlite3_stmt* statement = nullptr;
  prepareError = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                    &statement, nullptr);
  // A statement that does not prepare is a fault in our own SQL: its steps answer SQLITE_MISUSE.
  if (prepareError != SQLITE_OK || statement == nullptr) {
    sqlite3_finalize(statement);
    return SqliteStatement(nullptr);
  }
  statements.emplace(sql, statement);
  return SqliteStatement(statement);
}

bool SqliteConnection::Run(const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool SqliteConnection::RunKept(const std::string& sql) { return Prepare(sql).Step() == SQLITE_DONE; }

StoreFailure SqliteConnection::LastFailure(const std::string& what) const {
  const int code = db != nullptr ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
  std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
  std::string detail = what + ": " + message + " (sqlite " + std::to_string(code) + ")";
  // Which file, for the operator who must make room or mend it.
  const char* file = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
  if (file != nullptr && *file != '\0' && ((code & 0xff) == SQLITE_FULL || (code & 0xff) == SQLITE_IOERR)) {
    detail += " in " + std::string(file);
  }
  return StoreFailure{StoreErrorOf(code), std::move(detail)};
}

int SqliteConnection::Changes() const { return sqlite3_changes(db); }

}  // namespace mtserver
