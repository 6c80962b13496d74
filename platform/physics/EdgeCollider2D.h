#pragma once

#include <vector>

#include "physics/Collider2D.h"

namespace mt {

/// A chain of line segments through `points`: walls and floors. Solid from both sides,
/// no area; bodies slide across the joints between segments without catching.
class EdgeCollider2D : public Collider2D {
 public:
  /// The chain's points in the object's local units (at least two are needed).
  std::vector<Vec2> points = {{-0.5f, 0}, {0.5f, 0}};

  ColliderGeometry Geometry() const override;
};

}  // namespace mt
