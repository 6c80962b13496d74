#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/core/Clock.h"
#include "server/core/Leaderboards.h"
#include "server/http/LogSink.h"
#include "server/runs/FairQueue.h"
#include "server/runs/ReplayChecker.h"
#include "server/runs/ReplayIds.h"
#include "server/runs/RunStore.h"

namespace mtserver {

/// The replay checks: a bounded queue of stored runs, taken in the FairQueue's order (players
/// take turns), and worker threads that play each again (through the ReplayChecker), put a verified score on the board through the best
/// rule, and record every decision durably. What is undecided is known here, in memory;
/// decided runs are read from the store. Thread-safe.
class VerifyPool {
 public:
  /// How many checks run at once and how many uploads may wait.
  struct Settings {
    std::size_t workers = 1;
    std::size_t queueLimit = 256;
  };

  /// A pool over these parts, none owned; its workers start at once.
  VerifyPool(Settings settings, RunStore& store, ReplayChecker& checker, Leaderboards& leaderboards, ReplayIds& ids,
             const Clock& clock, LogSink& log);
  /// Stops (see Stop).
  ~VerifyPool();
  VerifyPool(const VerifyPool&) = delete;
  VerifyPool& operator=(const VerifyPool&) = delete;

  /// Ends the workers: checks under way are cut short and their runs stay queued in the
  /// store, so the next start checks them again.
  void Stop();
  /// Takes a place in the queue for an upload about to be stored; false when it is full.
  bool Reserve();
  /// Gives back a place Reserve took, for an upload that went no further.
  void Unreserve();
  /// Queues a stored run: in a place Reserve took, or (`reserved` false, at start) beyond the bound.
  void Enqueue(const RunRecord& run, bool reserved);
  /// The status of an undecided run (queued or verifying); nothing once decided or unknown.
  std::optional<RunStatus> UndecidedStatus(const std::string& id) const;
  /// Waits until the run is no longer undecided here, or until `until`.
  void WaitDecided(const std::string& id, std::chrono::steady_clock::time_point until) const;
  /// The player's undecided run with the highest score on `board`, if any.
  std::optional<RunRecord> BestUndecided(PlayerId player, std::string_view board) const;
  /// Runs waiting for a worker.
  std::size_t Waiting() const;

 private:
  struct Undecided {
    RunRecord run;
    bool verifying = false;
  };

  void Work();
  // Plays the run and records what it decided; false when it must be tried again later.
  bool Decide(RunRecord run);

  const Settings settings;
  RunStore& store;
  ReplayChecker& checker;
  Leaderboards& leaderboards;
  ReplayIds& ids;
  const Clock& clock;
  LogSink& log;

  mutable std::mutex lock;
  mutable std::condition_variable changed;  // queue grew, a run was decided, or stop
  FairQueue queue;
  std::unordered_map<std::string, Undecided> undecided;
  std::size_t places = 0;  // queued plus reserved
  bool stopping = false;
  std::vector<std::thread> workers;
};

}  // namespace mtserver
