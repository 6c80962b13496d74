#include "server/store/SqliteBackup.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>

namespace mtserver {
namespace {

// Closes a handle when it goes.
struct Closer {
  sqlite3* db = nullptr;
  ~Closer() { sqlite3_close_v2(db); }
};

bool SyncFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

bool SqliteBackup::Copy(const std::string& from, const std::string& to, std::string& error) {
  Closer source;
  Closer target;
  // Read-write without create: a reader of a WAL database may have to set up its index file,
  // and a missing database is an error, not a new empty one.
  if (sqlite3_open_v2(from.c_str(), &source.db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    error = "cannot open " + from + ": " + sqlite3_errmsg(source.db);
    return false;
  }
  sqlite3_busy_timeout(source.db, 10'000);
  if (sqlite3_open_v2(to.c_str(), &target.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    error = "cannot make " + to + ": " + sqlite3_errmsg(target.db);
    return false;
  }
  sqlite3_backup* backup = sqlite3_backup_init(target.db, "main", source.db, "main");
  if (backup == nullptr) {
    error = "cannot copy " + from + ": " + sqlite3_errmsg(target.db);
    std::remove(to.c_str());
    return false;
  }
  // One step for the whole database: one read transaction, so one snapshot.
  int rc = SQLITE_OK;
  for (int attempt = 0; attempt < 100; ++attempt) {
    rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    sqlite3_sleep(100);
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    error = "cannot copy " + from + ": " + sqlite3_errstr(rc);
    std::remove(to.c_str());
    return false;
  }
  // The copy stands on its own: no log beside it.
  sqlite3_exec(target.db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
  sqlite3_close_v2(target.db);
  target.db = nullptr;
  if (!SyncFile(to)) {
    error = "cannot sync " + to;
    std::remove(to.c_str());
    return false;
  }
  return true;
}

}  // namespace mtserver
