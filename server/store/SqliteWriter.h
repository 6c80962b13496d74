#pragma once

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "server/store/SqliteConnection.h"
#include "server/store/SqliteLogSyncer.h"
#include "server/store/StoreError.h"

namespace mtserver {

/// The store's one writer: a thread that owns the write connection and runs every change
/// with group commit. Callers hand it jobs; all the jobs waiting when it wakes go into one
/// transaction (each inside a savepoint of its own, so one failing job rolls back only
/// itself), the transaction commits, and each caller gets its answer only once the
/// SqliteLogSyncer has synced the log past that commit. So a change is durable before its
/// caller hears it succeeded, a hundred submits cost one sync instead of a hundred, and the
/// writer runs the next group while the disk syncs the last one.
class SqliteWriter {
 public:
  /// A change: runs on the writer thread inside the open transaction and returns the failure
  /// that should roll it back, or nothing. What it computes may be used only once Run
  /// returned success.
  using Job = std::function<std::optional<StoreFailure>(SqliteConnection&)>;

  /// Starts the writer thread on `connection`.
  explicit SqliteWriter(std::unique_ptr<SqliteConnection> connection);
  /// Commits every job already handed in, then stops the thread.
  ~SqliteWriter();
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  /// Runs `job` in the next group and waits until it is committed (nothing) or failed.
  std::optional<StoreFailure> Run(Job job);

 private:
  struct Pending {
    Job job;
    std::promise<std::optional<StoreFailure>> done;
  };
  using Answer = SqliteLogSyncer::Answer;

  void Loop();
  void CommitGroup(std::vector<Pending>& group);

  std::unique_ptr<SqliteConnection> connection;
  SqliteLogSyncer syncer;  // made before the thread, gone after it
  std::mutex queueLock;  // guards `queue` and `stopping`
  std::condition_variable wake;
  std::vector<Pending> queue;
  bool stopping = false;
  std::thread thread;
};

}  // namespace mtserver
