#include "services/Water2DSurface.h"

#include <algorithm>
#include <cmath>

namespace mt {

void Water2DSurface::Resize(int columns, float spacing) {
  auto n = static_cast<std::size_t>(std::max(2, columns));
  height_.assign(n, 0.0f);
  speed_.assign(n, 0.0f);
  accel_.assign(n, 0.0f);
  // The columns start again at rest: what was pending no longer matters.
  runs_.clear();
  pushes_.clear();
  spacing_ = spacing > 0 ? spacing : 0.1f;
  calm_ = true;
}

void Water2DSurface::Step(float dt, float tension, float dampening, float spread, int substeps) {
  // At rest with nothing pending, a step changes nothing (as StepNow would find).
  const bool pending = !runs_.empty() || !pushes_.empty();
  if ((calm_ && !pending) || height_.empty() || !(dt > 0)) return;
  if (!runs_.empty()) {
    PendingRun& last = runs_.back();
    if (last.pushesBefore == pushes_.size() && last.dt == dt && last.tension == tension &&
        last.dampening == dampening && last.spread == spread && last.substeps == substeps) {
      ++last.count;
      return;
    }
  }
  if (runs_.size() >= kMaxPendingRuns) CatchUp();
  PendingRun run;
  run.dt = dt, run.tension = tension, run.dampening = dampening, run.spread = spread, run.substeps = substeps;
  run.count = 1;
  run.pushesBefore = pushes_.size();
  runs_.push_back(run);
}

void Water2DSurface::CatchUp() const {
  std::size_t pushed = 0;
  auto pushUpTo = [&](std::size_t end) {
    for (; pushed < end; ++pushed) {
      const PendingPush& push = pushes_[pushed];
      speed_[static_cast<std::size_t>(push.column)] += push.speed;
      if (push.speed != 0) calm_ = false;
    }
  };
  for (const PendingRun& run : runs_) {
    pushUpTo(run.pushesBefore);
    // Once at rest the rest of a run changes nothing.
    for (std::int64_t i = 0; i < run.count && !calm_; ++i) {
      StepNow(run.dt, run.tension, run.dampening, run.spread, run.substeps);
    }
  }
  pushUpTo(pushes_.size());
  runs_.clear();
  pushes_.clear();
}

void Water2DSurface::StepNow(float dt, float tension, float dampening, float spread, int substeps) const {
  if (calm_ || height_.empty() || !(dt > 0)) return;
  int parts = std::max(1, substeps);
  float h = dt / static_cast<float>(parts);
  // Neighbour coupling is a wave equation: spread is the sideways speed of a ripple.
  float coupling = spread * spread / (spacing_ * spacing_);
  const std::size_t n = height_.size();  // at least 2 (Resize)
  float* height = height_.data();
  float* speed = speed_.data();
  float* accel = accel_.data();
  // The column's pull: the same sum, term by term, at the ends (where a column is its own
  // outer neighbour) as in between, which is one straight loop the compiler runs in lanes.
  auto pull = [=](float left, float here, float right, float v) {
    return -tension * here - dampening * v + coupling * (left + right - 2 * here);
  };
  for (int part = 0; part < parts; ++part) {
    accel[0] = pull(height[0], height[0], height[1], speed[0]);
    for (std::size_t i = 1; i + 1 < n; ++i) accel[i] = pull(height[i - 1], height[i], height[i + 1], speed[i]);
    accel[n - 1] = pull(height[n - 2], height[n - 1], height[n - 1], speed[n - 1]);
    for (std::size_t i = 0; i < n; ++i) {
      speed[i] += accel[i] * h;
      height[i] += speed[i] * h;
    }
  }
  // Once the ripples have died down to nothing, the surface rests exactly. A column still
  // moving is one whose height or tenth of its speed reaches 1e-6 (a NaN never counts).
  constexpr float kStill = 1e-6f;
  unsigned moving = 0;
  for (std::size_t i = 0; i < n; ++i) {
    moving |= static_cast<unsigned>(std::abs(height[i]) >= kStill) | static_cast<unsigned>(std::abs(speed[i]) * 0.1f >= kStill);
  }
  if (moving == 0) {
    std::fill(height_.begin(), height_.end(), 0.0f);
    std::fill(speed_.begin(), speed_.end(), 0.0f);
    calm_ = true;
  }
}

void Water2DSurface::Push(int column, float speed) {
  if (column < 0 || column >= columnCount() || !std::isfinite(speed)) return;
  if (pushes_.size() >= kMaxPendingPushes) CatchUp();
  pushes_.push_back({column, speed});
}

float Water2DSurface::Height(int column) const {
  if (column < 0 || column >= columnCount()) return 0.0f;
  Settle();
  return height_[static_cast<std::size_t>(column)];
}

float Water2DSurface::Speed(int column) const {
  if (column < 0 || column >= columnCount()) return 0.0f;
  Settle();
  return speed_[static_cast<std::size_t>(column)];
}

bool Water2DSurface::calm() const {
  Settle();
  return calm_;
}

float Water2DSurface::MaxAmplitude() const {
  Settle();
  float most = 0;
  for (float v : height_) most = std::max(most, std::abs(v));
  return most;
}

}  // namespace mt
