#pragma once

#include <cstdint>
#include <functional>

#include "tween/Ease.h"

namespace mt {

class Tracked;
class TweenRecord;

/// A handle to a running tween or sequence. It is a plain id: it stays safe to keep and
/// call after the tween has ended or been killed, when every call does nothing.
class Tween {
 public:
  Tween() = default;
  /// A handle to the tween with that id (0: none).
  explicit Tween(std::uint64_t id) : id_(id) {}

  /// The tween's id (0 for an empty handle).
  std::uint64_t id() const { return id_; }
  /// True while the tween exists, has not completed or been killed, and its owner lives.
  bool IsActive() const;
  /// Stops the tween; with `complete` it first jumps to the end and fires OnComplete.
  void Kill(bool complete = false);

  /// Sets the easing curve (OutQuad unless set; a sequence eases its whole timeline, Linear unless set).
  Tween& SetEase(Ease ease);
  /// Waits this many seconds (of the tween's clock) before starting; only before it runs
  /// and before it is placed in a sequence.
  Tween& SetDelay(float seconds);
  /// Calls `call` once when the tween reaches its end (not when killed without completing).
  Tween& OnComplete(std::function<void()> call);
  /// Binds the tween to an owner: when the owner is deleted the tween dies silently.
  Tween& SetLink(const Tracked& owner);
  /// Runs on real time instead of game time (keeps moving while the game is paused).
  Tween& SetIgnoreTimeScale(bool ignore = true);

 protected:
  /// The engine-side record, or null when the tween is gone.
  TweenRecord* record() const;

  /// The id of the tween this handle names (0: none).
  std::uint64_t id_ = 0;
};

}  // namespace mt
