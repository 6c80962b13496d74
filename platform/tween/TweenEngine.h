#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Subsystem.h"

namespace mt {

class Tracked;
class TweenRecord;

/// Runs every tween and sequence: after Update each frame it advances them on game
/// time (frozen at time scale 0) or, when asked, on real time. Tweens are made through
/// Tweens:: helpers and controlled through their handles.
class TweenEngine : public Subsystem {
 public:
  TweenEngine();
  ~TweenEngine() override;

  /// The current application's engine, or null when none is installed.
  static TweenEngine* Active();

  /// Advances all tweens by the frame's time.
  void AfterUpdate() override;
  /// Advances all tweens: game-time ones by `deltaTime`, real-time ones by `unscaledDeltaTime`.
  void Advance(float deltaTime, float unscaledDeltaTime);

  /// Number of running top-level tweens and sequences.
  int activeCount() const;
  /// Kills every tween; with `complete` each first jumps to its end.
  void KillAll(bool complete = false);
  /// Kills the tweens linked to `owner`; returns how many.
  int Kill(const Tracked& owner, bool complete = false);

  // Used by the handles and helpers of tween/.
  /// Takes a new record and starts running it next frame; returns its id.
  std::uint64_t Add(std::unique_ptr<TweenRecord> record);
  /// The record with that id, or null when it is gone.
  TweenRecord* FindRecord(std::uint64_t id) const;
  /// Hands a record that has not run yet over to a sequence; null (with a warning) otherwise.
  std::unique_ptr<TweenRecord> TakeForSequence(std::uint64_t id);

 private:
  void Compact();
  void Unregister(TweenRecord& record);

  std::vector<std::unique_ptr<TweenRecord>> records_;
  std::unordered_map<std::uint64_t, TweenRecord*> byId_;
};

}  // namespace mt
