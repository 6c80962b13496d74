#include "server/store/SqliteCheckpointer.h"

#include <sqlite3.h>

#include <chrono>

namespace mtserver {

SqliteCheckpointer::SqliteCheckpointer(std::unique_ptr<SqliteConnection> connection)
    : connection(std::move(connection)), thread([this] { Loop(); }) {}

SqliteCheckpointer::~SqliteCheckpointer() {
  {
    std::lock_guard guard(lock);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

void SqliteCheckpointer::Loop() {
  std::unique_lock guard(lock);
  for (;;) {
    const bool stop = wake.wait_for(guard, std::chrono::milliseconds(100), [&] { return stopping; });
    guard.unlock();
    // A checkpoint that cannot finish now (a reader still on old pages) is simply tried again.
    sqlite3_wal_checkpoint_v2(connection->Handle(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    guard.lock();
    if (stop) return;
  }
}

}  // namespace mtserver
