/*
 * Keeps one record for each started routine and resumes its innermost coroutine when its wait is
 * over. Start runs a routine to its first wait; after that, ResumeFrame and ResumeEndOfFrame test
 * the records with Due and resume the ready ones. Stopping only marks a record, since a routine
 * may be stopped while its own code is running, and Sweep later destroys the marked frames.
 * Records are allocated singly, so references to them stay valid when records_ grows.
 */
#include "core/RoutineScheduler.h"

#include <algorithm>

#include "core/Time.h"

namespace mt {

namespace {
// Lets a wait end on the intended frame when the clock falls short of the deadline by a rounding
// error.
constexpr double kTimeEpsilon = 1e-9;
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle root = routine.Release();
  if (!root) return {};
  auto record = std::make_unique<RoutineRecord>();
  record->id = nextId_++;
  record->owner = owner;
  record->root = root;
  record->leaf = root;
  // Must be set before the first resume, because the waits reach the record through the promise.
  root.promise().record = record.get();
  RoutineRecord& started = *record;
  records_.push_back(std::move(record));
  Resume(started);
  return {started.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& record : records_) {
    if (record->id == handle.id) record->stopped = sweepDue_ = true;
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& record : records_) {
    if (record->owner == owner) {
      record->stopped = sweepDue_ = true;
      record->owner = nullptr;
    }
  }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  for (const auto& record : records_) {
    if (record->id == handle.id) return !record->finished && !record->stopped;
  }
  return false;
}

bool RoutineScheduler::Due(const RoutineRecord& record, bool endOfFrame) const {
  if (record.finished || record.stopped || record.running) return false;
  if (record.frame > Time::frameCount()) return false;
  switch (record.wait) {
    case WaitKind::NextFrame: return !endOfFrame;
    case WaitKind::ScaledSeconds: return !endOfFrame && Time::time() + kTimeEpsilon >= record.until;
    case WaitKind::RealSeconds: return !endOfFrame && Time::unscaledTime() + kTimeEpsilon >= record.until;
    case WaitKind::Until: return !endOfFrame && record.predicate && record.predicate();
    case WaitKind::EndOfFrame: return endOfFrame;
    case WaitKind::Nested: return false;
  }
  return false;
}

void RoutineScheduler::Resume(RoutineRecord& record) {
  record.running = true;
  // Cleared before the resume, not after, since the routine may store a new predicate at its next
  // Until.
  record.predicate = nullptr;
  record.leaf.resume();
  record.running = false;
  // A routine ends, or is stopped by a throw, only while it runs.
  if (record.finished || record.stopped) sweepDue_ = true;
}

void RoutineScheduler::ResumeDue(bool endOfFrame) {
  resuming_ = true;
  // Routines started during this pass are appended and wait at least for the next frame.
  std::size_t count = records_.size();
  // Uses an index because a resumed routine may start others, and the push into records_ can
  // invalidate iterators.
  for (std::size_t i = 0; i < count; ++i) {
    RoutineRecord& record = *records_[i];
    if (Due(record, endOfFrame)) Resume(record);
  }
  resuming_ = false;
  Sweep();
}

void RoutineScheduler::ResumeFrame() { ResumeDue(false); }
void RoutineScheduler::ResumeEndOfFrame() { ResumeDue(true); }

void RoutineScheduler::Sweep() {
  // Removing records during a pass would shift the ones ResumeDue is indexing. sweepDue_ stays
  // set, so the sweep at the end of the pass does the work.
  if (resuming_ || !sweepDue_) return;
  sweepDue_ = false;
  auto removable = [](const std::unique_ptr<RoutineRecord>& r) {
    // A running routine's frame is still in use on the call stack; Resume raises sweepDue_ again
    // once it returns.
    return (r->finished || r->stopped) && !r->running;
  };
  if (std::none_of(records_.begin(), records_.end(), removable)) return;
  // Move the dead records out first: destroying a frame may run destructors that start routines.
  std::vector<std::unique_ptr<RoutineRecord>> dead;
  auto keep = std::stable_partition(records_.begin(), records_.end(),
                                    [&](const std::unique_ptr<RoutineRecord>& r) { return !removable(r); });
  std::move(keep, records_.end(), std::back_inserter(dead));
  records_.erase(keep, records_.end());
  for (auto& record : dead) record->root.destroy();
}

void RoutineScheduler::Clear() {
  for (auto& record : records_) record->stopped = true;
  // Loops because destroying a frame may run destructors that start new routines, which land in
  // the emptied records_.
  while (!records_.empty()) {
    std::vector<std::unique_ptr<RoutineRecord>> all = std::move(records_);
    records_.clear();
    for (auto& record : all) {
      if (!record->running) record->root.destroy();
    }
  }
}

}  // namespace mt
