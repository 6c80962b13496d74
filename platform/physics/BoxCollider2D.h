#pragma once

#include <array>

#include "physics/Collider2D.h"

namespace mt {

/// A rectangle centred on the object (plus offset), turning with it.
class BoxCollider2D : public Collider2D {
 public:
  /// Width and height in the object's local units.
  Vec2 size = {1, 1};

  /// The four corners in world space, counter-clockwise from the lower left.
  std::array<Vec2, 4> WorldCorners() const;
  ColliderGeometry Geometry() const override;
  bool HasGeometry(const ColliderGeometry& built) const override;
};

}  // namespace mt
