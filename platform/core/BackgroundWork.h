#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mt {

/// Runs jobs on a few worker threads, in the order given (an urgent job goes first), for
/// work that may be done ahead of its use: making sounds and pictures before they are
/// needed. Workers start as jobs come and end when none are left. Going away, it lets each
/// worker finish the job in hand and drops the rest, so a job must leave nothing half done
/// that its use could not finish by itself.
class BackgroundWork {
 public:
  /// Up to `workers` threads at once (at least one).
  explicit BackgroundWork(std::size_t workers);
  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;
  /// Drops the jobs not yet started and joins the workers.
  ~BackgroundWork();

  /// Queues a job: at the back, or at the front when `urgent`.
  void Add(std::function<void()> job, bool urgent = false);
  /// Waits until every job queued so far has run (tests; the game never waits).
  void Finish();
  /// Jobs queued and not yet finished.
  std::size_t unfinished();

  /// A worker count for work beside a running game: a core is left for the game thread.
  static std::size_t WorkersBesideTheGame(std::size_t most);

 private:
  void Work();

  std::size_t maxWorkers_ = 1;
  std::mutex mutex_;
  std::condition_variable finished_;
  std::deque<std::function<void()>> pending_;
  std::vector<std::thread> workers_;       // workers started and not yet joined
  std::vector<std::thread::id> ended_;     // workers that took their last job, to be joined
  std::size_t live_ = 0;              // workers still taking jobs
  std::size_t running_ = 0;           // jobs in hand
  bool stopping_ = false;
};

}  // namespace mt
