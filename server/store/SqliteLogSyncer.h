#pragma once

#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/store/StoreError.h"

namespace mtserver {

/// Makes the writer's commits durable on a thread of its own, so the writer can run the next
/// group while the disk syncs the last one. The writer commits without a sync (the log's
/// frames are written, not yet synced) and hands each caller's answer here; the syncer
/// fdatasyncs the write-ahead log and only then gives the answers. Every answer handed in
/// before a sync started is given once that sync returns, so a caller still hears of its
/// change only once it is on disk, and one sync covers every group committed while the one
/// before it ran. When a sync fails, the answers it covers are failures.
class SqliteLogSyncer {
 public:
  /// A caller's answer: its promise and what its job came to.
  struct Answer {
    std::promise<std::optional<StoreFailure>> done;
    std::optional<StoreFailure> result;
  };

  /// A syncer for the write-ahead log of the database file at `databasePath`.
  explicit SqliteLogSyncer(std::string databasePath);
  /// Syncs and gives every answer already handed in, then stops the thread.
  ~SqliteLogSyncer();
  SqliteLogSyncer(const SqliteLogSyncer&) = delete;
  SqliteLogSyncer& operator=(const SqliteLogSyncer&) = delete;

  /// Gives `answers` once everything written to the log so far is on disk.
  void AfterSync(std::vector<Answer> answers);

 private:
  void Loop();
  // Syncs the log (opened on first use); the failure, or nothing.
  std::optional<StoreFailure> Sync();

  const std::string logPath;
  int logFile = -1;
  std::mutex lock;  // guards `waiting` and `stopping`
  std::condition_variable wake;
  std::vector<Answer> waiting;
  bool stopping = false;
  std::thread thread;
};

}  // namespace mtserver
