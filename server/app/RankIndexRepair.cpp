/*
 * Runs one thread that looks at the index's built mark on a timer, or at once after Lost, and
 * reloads the index when the mark is gone. Lost only sets a flag under the mutex; the checks and
 * rebuilds run on the thread with the mutex free, so callers do not wait for them.
 */
#include "server/app/RankIndexRepair.h"

#include <chrono>

#include "server/core/Leaderboards.h"
#include "server/http/LogSink.h"
#include "server/rank/RedisRankIndex.h"

namespace mtserver {
namespace {

// Longer than any rebuild takes; a server that dies holding the lock holds it this long.
constexpr int LockSeconds = 300;

}  // namespace

// The thread is the last member declared, so the mutex and flags exist before Run uses them.
RankIndexRepair::RankIndexRepair(RedisRankIndex& index, Leaderboards& leaderboards, LogSink& log)
    : index(index), leaderboards(leaderboards), log(log), thread([this] { Run(); }) {}

RankIndexRepair::~RankIndexRepair() {
  {
    std::lock_guard lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  // The stop flag is read only between checks, so this waits for a rebuild under way.
  thread.join();
}

void RankIndexRepair::Lost() {
  {
    std::lock_guard lock(mutex);
    woken = true;
  }
  wake.notify_all();
}

void RankIndexRepair::Run() {
  for (;;) {
    {
      std::unique_lock lock(mutex);
      // A Lost during a check leaves woken set, and the next wait returns at once.
      wake.wait_for(lock, std::chrono::milliseconds(CheckMillis), [this] { return woken || stopping; });
      if (stopping) return;
      woken = false;
    }
    CheckOnce();
  }
}

bool RankIndexRepair::CheckOnce() {
  if (index.Built()) {
    toldLost = false;
    return true;
  }
  if (!toldLost) {
    log.Line("the rank index in Redis has lost its data (its rebuilt mark is gone): reads and submits answer 503 "
             "until it is rebuilt from the store");
    toldLost = true;
  }
  auto token = index.TryLockRebuild(LockSeconds);
  if (!token) return false;  // another server rebuilds it (or Redis is out of reach): look again soon
  // It may have been rebuilt between the look and the lock.
  if (index.Built()) {
    index.UnlockRebuild(*token);
    return true;
  }
  const auto started = std::chrono::steady_clock::now();
  // A rebuild can report success although a window failed to load, so the failure count is
  // compared as well.
  const std::uint64_t failedBefore = index.FailedLoads();
  CoreResult<std::uint64_t> rows = leaderboards.Rebuild();
  const bool whole = rows.Ok() && index.FailedLoads() == failedBefore;
  // The mark is set before the lock is released, so the next server to take the lock finds it and
  // does not rebuild again.
  if (whole) index.MarkBuilt();
  index.UnlockRebuild(*token);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  if (!whole) {
    log.Line("rebuilding the rank index in Redis failed (" +
             (rows.Ok() ? std::string("a window did not load") : rows.Failure().logDetail) + "); trying again");
    return false;
  }
  log.Line("the rank index in Redis is rebuilt from the store: " + std::to_string(rows.Value()) + " rows in " +
           std::to_string(millis) + " ms");
  toldLost = false;
  return true;
}

}  // namespace mtserver
