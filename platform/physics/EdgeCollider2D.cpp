/*
 * Builds the chain's geometry in its object's frame, scaled but unrotated.
 */
#include "physics/EdgeCollider2D.h"

#include "core/GameObject.h"

namespace mt {

ColliderGeometry EdgeCollider2D::Geometry() const {
  Vec3 scale = transform().lossyScale();
  ColliderGeometry g;
  g.shape = ColliderShape::Edge;
  g.points.reserve(points.size());
  // The offset is scaled too: (1 + 0.5) * 2 = 3.
  for (Vec2 p : points) g.points.push_back({(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y});
  return g;
}

}  // namespace mt
