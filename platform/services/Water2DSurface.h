#pragma once

#include <vector>

namespace mt {

/// The rippling top of a body of water: a row of spring columns. Each column is pulled
/// back to rest (tension), loses speed (dampening) and pulls on its neighbours (spread),
/// so a push at one place travels sideways and dies out.
class Water2DSurface {
 public:
  /// Sets the number of columns (at least 2) and their spacing; all come to rest.
  void Resize(int columns, float spacing);
  /// Advances the columns by dt seconds in `substeps` equal parts.
  void Step(float dt, float tension, float dampening, float spread, int substeps);
  /// Adds `speed` (units per second, negative is down) to one column.
  void Push(int column, float speed);
  /// Number of columns.
  int columnCount() const { return static_cast<int>(height_.size()); }
  /// A column's height above (positive) or below the rest level.
  float Height(int column) const;
  /// A column's vertical speed.
  float Speed(int column) const;
  /// The largest |height| over the columns.
  float MaxAmplitude() const;
  /// True when every column is at rest.
  bool calm() const { return calm_; }

 private:
  std::vector<float> height_;
  std::vector<float> speed_;
  std::vector<float> accel_;
  float spacing_ = 0.1f;
  bool calm_ = true;  // every column at rest: stepping is skipped (and no denormals build up)
};

}  // namespace mt
