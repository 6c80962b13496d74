/*
 * Describes a rectangle both as world corners, taken through the whole transform, and as a scaled,
 * unrotated geometry that HasGeometry checks against one built earlier.
 */
#include "physics/BoxCollider2D.h"

#include <cmath>

#include "core/GameObject.h"

namespace mt {

std::array<Vec2, 4> BoxCollider2D::WorldCorners() const {
  const Transform& t = transform();
  Vec2 h = size * 0.5f;
  return {t.TransformPoint(Vec3(offset + Vec2(-h.x, -h.y))).xy(), t.TransformPoint(Vec3(offset + Vec2(h.x, -h.y))).xy(),
          t.TransformPoint(Vec3(offset + Vec2(h.x, h.y))).xy(), t.TransformPoint(Vec3(offset + Vec2(-h.x, h.y))).xy()};
}

ColliderGeometry BoxCollider2D::Geometry() const {
  Vec3 scale = transform().lossyScale();
  ColliderGeometry g;
  g.shape = ColliderShape::Box;
  g.center = {offset.x * scale.x, offset.y * scale.y};
  // A mirrored scale must not give negative extents: size.x 2 with scale.x -3 gives 3, while the
  // centre above keeps its sign.
  g.halfSize = {std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f};
  return g;
}

bool BoxCollider2D::HasGeometry(const ColliderGeometry& built) const {
  // Geometry() == built, field by field, without making a geometry to compare.
  const Vec3 scale = transform().lossyScale();
  // Floats are compared exactly, so a change to the arithmetic in Geometry() must be repeated
  // here.
  return built.shape == ColliderShape::Box && built.center == Vec2{offset.x * scale.x, offset.y * scale.y} &&
         built.radius == 0 &&
         built.halfSize == Vec2{std::abs(size.x * scale.x) * 0.5f, std::abs(size.y * scale.y) * 0.5f} &&
         built.points.empty();
}

}  // namespace mt
