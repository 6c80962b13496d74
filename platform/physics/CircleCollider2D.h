#pragma once

#include "physics/Collider2D.h"

namespace mt {

/// A circle. Its world radius is `radius` times the object's world scale x, so a piece
/// that grows or shrinks by its local scale grows or shrinks in the physics world too.
class CircleCollider2D : public Collider2D {
 public:
  /// Radius in the object's local units.
  float radius = 0.5f;

  /// The radius in world units.
  float worldRadius() const;
  /// The centre in world space.
  Vec2 worldCenter() const;
  ColliderGeometry Geometry() const override;
  bool HasGeometry(const ColliderGeometry& built) const override;
};

}  // namespace mt
