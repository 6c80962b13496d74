#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "core/Routine.h"
#include "core/RoutineRecord.h"

namespace mt {

class Component;

/// Runs the started routines: resumes each when its wait is over, in start order.
/// A stopped routine is never resumed again; its frame is freed at the next sweep.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  /// Starts a routine owned by `owner`; it runs at once until its first wait.
  RoutineHandle Start(Component* owner, Routine routine);
  /// Stops one routine; an unknown or finished handle is ignored.
  void Stop(RoutineHandle handle);
  /// Stops every routine of the owner.
  void StopAll(const Component* owner);
  /// True while the routine is started and neither finished nor stopped.
  bool IsRunning(RoutineHandle handle) const;

  /// Resumes routines waiting for a frame, for time or for a condition.
  void ResumeFrame();
  /// Resumes routines waiting for the end of the frame.
  void ResumeEndOfFrame();
  /// Frees the frames of finished and stopped routines.
  void Sweep();
  /// Stops and frees every routine.
  void Clear();
  /// Routines started and not yet swept.
  std::size_t Count() const { return records_.size(); }

 private:
  bool Due(const RoutineRecord& record, bool endOfFrame) const;
  void Resume(RoutineRecord& record);
  void ResumeDue(bool endOfFrame);

  std::vector<std::unique_ptr<RoutineRecord>> records_;
  std::uint64_t nextId_ = 1;
  bool resuming_ = false;
  // Some routine finished or was stopped since the last sweep: there is something to sweep.
  bool sweepDue_ = false;
};

}  // namespace mt
