#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "server/store/SqliteConnection.h"

namespace mtserver {

/// Copies the write-ahead log back into the database file from a thread of its own, with a
/// connection of its own, every 100 ms: a passive checkpoint, which never blocks the writer
/// or a reader. Left to SQLite, the checkpoint would run inside the writer's commit every
/// thousand pages and hold every submit of that group behind a burst of page writes and a sync.
class SqliteCheckpointer {
 public:
  /// Checkpoints the database that `connection` has open.
  explicit SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection);
  /// Runs a last checkpoint, then stops the thread.
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

 private:
  void Loop();

  std::unique_ptr<SqliteConnection> connection;
  std::mutex lock;  // guards `stopping`
  std::condition_variable wake;
  bool stopping = false;
  std::thread thread;
};

}  // namespace mtserver
