/*
 * Keeps one shared clock that BeginFrame advances once per frame and the static getters read. Real
 * seconds go to unscaled time in full, while game time gets a capped and scaled share.
 * SetInFixedStep switches time and deltaTime to the step's values, so the same calls serve both
 * phases.
 */
#include "core/Time.h"

#include <algorithm>

namespace mt {
namespace {

struct Clock {
  double time = 0;
  double unscaledTime = 0;
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double frameSeconds = 0;
  float timeScale = 1;
  std::int64_t frameCount = 0;
  int targetFrameRate = -1;
  bool inFixedStep = false;
};

Clock& State() {
  static Clock clock;
  return clock;
}

constexpr float kFixedDeltaTime = 0.02f;

}  // namespace

float Time::deltaTime() { return State().inFixedStep ? kFixedDeltaTime : State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::frameSeconds() { return State().frameSeconds; }
double Time::time() { return State().inFixedStep ? State().fixedTime : State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.0f, scale); }
float Time::fixedDeltaTime() { return kFixedDeltaTime; }
double Time::frameTime() { return State().time; }

double Time::fixedTime() { return State().fixedTime; }
std::int64_t Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

// Also puts the time scale back to 1 and the target frame rate to -1.
void Time::Reset() { State() = Clock{}; }

void Time::BeginFrame(double realSeconds) {
  Clock& clock = State();
  realSeconds = std::max(0.0, realSeconds);
  clock.frameCount += 1;
  clock.frameSeconds = realSeconds;
  clock.unscaledDeltaTime = static_cast<float>(realSeconds);
  clock.unscaledTime += realSeconds;
  // The cap comes before the scale: a 2 s stall at scale 0.5 adds about 0.167 s here, while
  // unscaledTime gains the full 2 s.
  double scaled = std::min(realSeconds, static_cast<double>(maximumDeltaTime)) * clock.timeScale;
  clock.deltaTime = static_cast<float>(scaled);
  clock.time += scaled;
}

ClockState Time::Save() {
  const Clock& clock = State();
  ClockState saved;
  saved.frameCount = clock.frameCount;
  saved.time = clock.time;
  saved.unscaledTime = clock.unscaledTime;
  saved.fixedTime = clock.fixedTime;
  saved.timeScale = clock.timeScale;
  return saved;
}

// The per-frame deltas are not part of the saved state, so they keep their old values until the
// next BeginFrame.
void Time::Restore(const ClockState& saved) {
  Clock& clock = State();
  clock.frameCount = saved.frameCount;
  clock.time = saved.time;
  clock.unscaledTime = saved.unscaledTime;
  clock.fixedTime = saved.fixedTime;
  clock.timeScale = std::max(0.0f, saved.timeScale);
}

// fixedTime is overwritten on leaving as well as on entering, so both calls must pass the value it
// should hold.
void Time::SetInFixedStep(bool inFixedStep, double fixedTimeNow) {
  State().inFixedStep = inFixedStep;
  State().fixedTime = fixedTimeNow;
}

}  // namespace mt
