#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tween/Ease.h"

namespace mt {

/// Engine-side state of one tween or sequence (private to tween/). A record is driven
/// by its own clock: Goto(t) puts it at t seconds after it was started, delay included.
class TweenRecord {
 public:
  virtual ~TweenRecord() = default;

  /// Completion within this many seconds of the end counts as the end.
  static constexpr double kEndSlack = 1e-5;

  std::uint64_t id = 0;
  float delay = 0;
  Ease ease = Ease::OutQuad;
  bool ignoreTimeScale = false;
  std::function<void()> onComplete;
  std::weak_ptr<const bool> link;
  bool linked = false;
  bool started = false;
  bool completed = false;
  bool killed = false;
  /// Seconds on the engine's clock (top-level records only).
  double elapsed = 0;
  /// True while it is owned by a sequence.
  bool inSequence = false;

  /// Not killed, not completed and its owner (if any) still there.
  bool alive() const { return !killed && !completed && !(linked && link.expired()); }
  /// Seconds from start to end without the delay.
  virtual double duration() const = 0;
  /// Seconds from start to end with the delay.
  double totalDuration() const { return delay + duration(); }
  /// Moves to `t` seconds after start; applies values, fires completion once.
  void Goto(double t);
  /// Marks this and everything it holds as killed.
  virtual void MarkKilled() { killed = true; }
  /// Calls `visit` for every record this one holds (sequences), deepest first.
  virtual void ForEachChild(const std::function<void(TweenRecord&)>& /*visit*/) {}

 protected:
  /// Runs once when the delay has passed, before the first value is applied.
  virtual void OnStart() {}
  /// Applies the state at `local` seconds after the delay; `done` at the end.
  virtual void Advance(double local, bool done) = 0;
};

}  // namespace mt
