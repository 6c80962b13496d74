#pragma once

namespace mt {

/// A platform service that takes part in the frame loop (input, physics, tweens,
/// audio, drawing). Each hook is optional; they run in the order services were installed.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  /// Start of the frame, before scene activation: read input.
  virtual void BeginFrame() {}
  /// One physics step of `dt` seconds, after FixedUpdate: step and dispatch contacts.
  virtual void FixedStep(float /*dt*/) {}
  /// After Update and the routines: advance tweens.
  virtual void AfterUpdate() {}
  /// After LateUpdate: draw and play.
  virtual void Draw() {}
};

}  // namespace mt
