#pragma once

#include <cstdint>

namespace mt {

/// Everything the game clock and the fixed-step loop carry from frame to frame (for replays).
struct ClockState {
  /// Frames run so far.
  std::int64_t frameCount = 0;
  /// Scaled seconds at the start of the frame.
  double time = 0;
  /// Real seconds at the start of the frame.
  double unscaledTime = 0;
  /// Scaled time at the start of the last fixed step.
  double fixedTime = 0;
  /// Scaled seconds not yet covered by a fixed step.
  double fixedAccumulator = 0;
  /// The time scale.
  float timeScale = 1;

  bool operator==(const ClockState&) const = default;
};

/// The game clock. Scaled time stops when the time scale is 0; unscaled time never does.
/// During a fixed step, deltaTime is the fixed step.
class Time {
 public:
  /// Seconds of scaled time the current frame (or fixed step) covers.
  static float deltaTime();
  /// Real seconds the current frame covers.
  static float unscaledDeltaTime();
  /// Real seconds the current frame was given, exactly as given to the frame loop.
  static double frameSeconds();
  /// Scaled seconds since the application started, at the start of this frame.
  static double time();
  /// Scaled seconds at the start of this frame, also inside a fixed step (where time() is the step's).
  static double frameTime();
  /// Real seconds since the application started, at the start of this frame.
  static double unscaledTime();
  /// The factor between real and game time (1 normal, 0 paused).
  static float timeScale();
  /// Sets the time scale; negative values are taken as 0.
  static void SetTimeScale(float scale);
  /// The physics step: 0.02 s.
  static float fixedDeltaTime();
  /// Scaled time at the start of the current fixed step.
  static double fixedTime();
  /// Frames run so far; the first frame is frame 1.
  static std::int64_t frameCount();
  /// The frame rate the window loop aims for (-1: as fast as the display allows).
  static int targetFrameRate();
  /// Sets the frame rate the window loop aims for.
  static void SetTargetFrameRate(int fps);
  /// The longest scaled frame the physics catches up on (a stall is not replayed).
  static constexpr float maximumDeltaTime = 1.0f / 3.0f;

  // Driven by the application's frame loop.
  /// Resets the clock to zero.
  static void Reset();
  /// Starts a frame that took `realSeconds`.
  static void BeginFrame(double realSeconds);
  /// Enters or leaves the fixed step phase.
  static void SetInFixedStep(bool inFixedStep, double fixedTimeNow);
  /// The clock now (the fixed-step remainder is the frame loop's; see Application::SaveClock).
  static ClockState Save();
  /// Puts back a saved clock (frame count, times, time scale).
  static void Restore(const ClockState& saved);
};

}  // namespace mt
