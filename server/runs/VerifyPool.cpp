/*
 * Checks stored runs on worker threads and records what each check decides. An upload reserves a
 * place, is stored, then enqueued; a worker pops it, marks it verifying, has the checker play it,
 * and writes the board and then the store before the run leaves `undecided`. `lock` guards the
 * queue, that map, the place count and the stop flag, but is not held during a check, so status
 * calls need not wait for one. Workers and status waiters sleep on the same condition variable.
 */
#include "server/runs/VerifyPool.h"

namespace mtserver {
namespace {

// How long a run waits before it is tried again after the store failed under it.
constexpr auto RetryPause = std::chrono::seconds(1);

std::string Millis(std::chrono::steady_clock::duration took) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count());
}

// A checker's words for one log line: they may quote the replay (its build id), which is the
// uploader's text, so control characters go and the length is bounded.
std::string ForLog(std::string_view text) {
  // The limit counts bytes, before the ellipsis. The cast to unsigned keeps bytes above 0x7f, as
  // in UTF-8 text, from comparing as negative and turning into question marks.
  constexpr std::size_t Longest = 300;
  std::string out;
  for (char c : text.substr(0, Longest)) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
  if (text.size() > Longest) out += "…";
  return out;
}

}  // namespace

// Zero workers becomes one, or queued runs would never be taken. The threads start in the body,
// when every member they use has been built.
VerifyPool::VerifyPool(Settings settings, RunStore& store, ReplayChecker& checker, Leaderboards& leaderboards,
                       ReplayIds& ids, const Clock& clock, LogSink& log)
    : settings(settings), store(store), checker(checker), leaderboards(leaderboards), ids(ids), clock(clock), log(log) {
  const std::size_t count = std::max<std::size_t>(1, settings.workers);
  workers.reserve(count);
  for (std::size_t i = 0; i < count; ++i) workers.emplace_back([this] { Work(); });
}

VerifyPool::~VerifyPool() { Stop(); }

// The flag is set under the lock so that a worker about to sleep cannot miss the wake-up. The
// joins happen outside it, because a worker needs the lock to finish.
void VerifyPool::Stop() {
  {
    std::lock_guard guard(lock);
    if (stopping && workers.empty()) return;
    stopping = true;
  }
  checker.CancelAll();
  changed.notify_all();
  for (std::thread& worker : workers) {
    if (worker.joinable()) worker.join();
  }
  workers.clear();
}

// Places count uploads still being stored as well as queued runs, so the bound holds between the
// two steps. With a limit of 256 and 256 places taken, the next is refused. Each true must be
// followed by one Enqueue with `reserved` or one Unreserve.
bool VerifyPool::Reserve() {
  std::lock_guard guard(lock);
  if (stopping || places >= settings.queueLimit) return false;
  ++places;
  return true;
}

void VerifyPool::Unreserve() {
  std::lock_guard guard(lock);
  if (places > 0) --places;
}

void VerifyPool::Enqueue(const RunRecord& run, bool reserved) {
  {
    std::lock_guard guard(lock);
    if (!reserved) ++places;
    // Entry and queue change under one lock, so a worker that pops the id finds its run.
    undecided[run.id] = Undecided{run, false};
    queue.Push(run.playerId, run.id);
  }
  // Waking just one thread could wake a status waiter and leave every worker asleep.
  changed.notify_all();
}

std::optional<RunStatus> VerifyPool::UndecidedStatus(const std::string& id) const {
  std::lock_guard guard(lock);
  auto found = undecided.find(id);
  if (found == undecided.end()) return std::nullopt;
  return found->second.verifying ? RunStatus::Verifying : RunStatus::Queued;
}

// Returns alike for a decision, the deadline, a stop or an unknown id, so the caller must look the
// run up again.
void VerifyPool::WaitDecided(const std::string& id, std::chrono::steady_clock::time_point until) const {
  std::unique_lock guard(lock);
  changed.wait_until(guard, until, [&] { return stopping || undecided.find(id) == undecided.end(); });
}

std::optional<RunRecord> VerifyPool::BestUndecided(PlayerId player, std::string_view board) const {
  std::lock_guard guard(lock);
  std::optional<RunRecord> best;
  for (const auto& [id, entry] : undecided) {
    if (entry.run.playerId != player || entry.run.board != board) continue;
    // On equal scores the run met first stays, and the map has no fixed order.
    if (!best || entry.run.score > best->score) best = entry.run;
  }
  return best;
}

std::size_t VerifyPool::Waiting() const {
  std::lock_guard guard(lock);
  return queue.Size();
}

void VerifyPool::Work() {
  for (;;) {
    RunRecord run;
    {
      std::unique_lock guard(lock);
      changed.wait(guard, [&] { return stopping || !queue.Empty(); });
      // Tested before popping, so a stop leaves the remaining runs queued.
      if (stopping) return;
      const std::string id = *queue.Pop();
      // The place is free once a worker takes the run: the bound covers waiting runs, not those
      // being checked.
      if (places > 0) --places;
      auto found = undecided.find(id);
      if (found == undecided.end()) continue;
      found->second.verifying = true;
      run = found->second.run;
    }
    if (Decide(run)) continue;
    // The store failed (it said why in the log): the run waits a moment and goes to the back.
    std::unique_lock guard(lock);
    // The predicate keeps unrelated wake-ups from cutting the pause short; only a stop does.
    if (changed.wait_for(guard, RetryPause, [&] { return stopping; })) return;
    auto found = undecided.find(run.id);
    if (found != undecided.end()) {
      found->second.verifying = false;
      queue.Push(run.playerId, run.id);
      // Counted without asking Reserve, since this run was already accepted; the count may pass
      // the limit, and new uploads are refused until it drops.
      ++places;
    }
  }
}

// Called without the lock, on a copy of the run. Each false return leaves the run in `undecided`
// for Work to queue again.
bool VerifyPool::Decide(RunRecord run) {
  const auto started = std::chrono::steady_clock::now();
  auto replay = store.Replay(run.id);
  if (!replay) {
    log.Line("run " + run.id + ": cannot read its replay: " + replay.Failure().detail);
    return false;
  }
  ReplayCheck check;
  // Missing bytes will not come back on a retry, so the run is refused.
  if (!replay.Value()) {
    check.reason = "damaged";
    check.detail = "its replay is gone from the store";
  } else {
    check = checker.Check(*replay.Value(), run.score, run.ticket, run.handOutSeed);
  }
  if (check.cancelled) return true;  // stopping: it stays queued in the store
  if (check.unavailable) {
    log.Line("run " + run.id + ": the replay could not be checked: " + ForLog(check.detail));
    return false;
  }

  run.decidedAt = clock.Now();
  if (check.verified) {
    // The board comes before the store's decision: if the process ends between them, the run is
    // still undecided in the store and is checked again, so its score is not lost.
    auto best = leaderboards.RecordBest(run.playerId, run.board, run.score);
    if (!best.Ok()) {
      log.Line("run " + run.id + ": verified, but the best could not be stored: " + best.Failure().logDetail);
      return false;
    }
    run.status = RunStatus::Verified;
    run.improved = best.Value().improved;
  } else {
    run.status = RunStatus::Refused;
    run.reason = check.reason;
  }
  auto decided = store.Decide(run);
  if (!decided) {
    log.Line("run " + run.id + ": cannot record its decision: " + decided.Failure().detail);
    return false;
  }
  // Put only once the verdict is stored, so the id given here is that of a run recorded as
  // verified.
  if (check.verified) ids.Put(run.playerId, run.score, run.id);
  log.Line("run " + run.id + " " + std::string(RunStatusName(run.status)) +
           (check.verified ? "" : " " + run.reason + " (" + ForLog(check.detail) + ")") + " in " +
           Millis(std::chrono::steady_clock::now() - started) + " ms, " +
           std::to_string(static_cast<long long>(check.gameSeconds)) + " game s");
  {
    std::lock_guard guard(lock);
    // Erased last, so whoever no longer finds the run here can already read its decision from the
    // store.
    undecided.erase(run.id);
  }
  changed.notify_all();
  return true;
}

}  // namespace mtserver
