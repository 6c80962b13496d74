#include "services/Water2DSurface.h"

#include <algorithm>
#include <cmath>

namespace mt {

void Water2DSurface::Resize(int columns, float spacing) {
  auto n = static_cast<std::size_t>(std::max(2, columns));
  height_.assign(n, 0.0f);
  speed_.assign(n, 0.0f);
  accel_.assign(n, 0.0f);
  spacing_ = spacing > 0 ? spacing : 0.1f;
  calm_ = true;
}

void Water2DSurface::Step(float dt, float tension, float dampening, float spread, int substeps) {
  if (calm_ || height_.empty() || !(dt > 0)) return;
  int parts = std::max(1, substeps);
  float h = dt / static_cast<float>(parts);
  // Neighbour coupling is a wave equation: spread is the sideways speed of a ripple.
  float coupling = spread * spread / (spacing_ * spacing_);
  std::size_t n = height_.size();
  for (int part = 0; part < parts; ++part) {
    for (std::size_t i = 0; i < n; ++i) {
      float left = height_[i == 0 ? 0 : i - 1];
      float right = height_[i + 1 == n ? i : i + 1];
      accel_[i] = -tension * height_[i] - dampening * speed_[i] + coupling * (left + right - 2 * height_[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
      speed_[i] += accel_[i] * h;
      height_[i] += speed_[i] * h;
    }
  }
  // Once the ripples have died down to nothing, the surface rests exactly.
  float most = 0;
  for (std::size_t i = 0; i < n; ++i) most = std::max({most, std::abs(height_[i]), std::abs(speed_[i]) * 0.1f});
  if (most < 1e-6f) {
    std::fill(height_.begin(), height_.end(), 0.0f);
    std::fill(speed_.begin(), speed_.end(), 0.0f);
    calm_ = true;
  }
}

void Water2DSurface::Push(int column, float speed) {
  if (column < 0 || column >= columnCount() || !std::isfinite(speed)) return;
  speed_[static_cast<std::size_t>(column)] += speed;
  if (speed != 0) calm_ = false;
}

float Water2DSurface::Height(int column) const {
  if (column < 0 || column >= columnCount()) return 0.0f;
  return height_[static_cast<std::size_t>(column)];
}

float Water2DSurface::Speed(int column) const {
  if (column < 0 || column >= columnCount()) return 0.0f;
  return speed_[static_cast<std::size_t>(column)];
}

float Water2DSurface::MaxAmplitude() const {
  float most = 0;
  for (float v : height_) most = std::max(most, std::abs(v));
  return most;
}

}  // namespace mt
