#pragma once

#include <vector>

#include "core/Vec2.h"

namespace mt {

/// The kinds of collider shapes the physics world knows.
enum class ColliderShape { Circle, Box, Edge };

/// A collider's shape in its object's frame (object origin, object rotation) with the
/// object's world scale already applied: what the physics body is built from.
struct ColliderGeometry {
  /// Which fields below are used.
  ColliderShape shape = ColliderShape::Circle;
  /// Centre of a circle or box.
  Vec2 center;
  /// Radius of a circle.
  float radius = 0;
  /// Half the width and height of a box.
  Vec2 halfSize;
  /// The points of an edge chain, in order.
  std::vector<Vec2> points;

  bool operator==(const ColliderGeometry&) const = default;
};

}  // namespace mt
