#include "physics/CircleCollider2D.h"

#include <cmath>

#include "core/GameObject.h"

namespace mt {

float CircleCollider2D::worldRadius() const {
  // The world scale, multiplied from the root down as Transform::lossyScale does it: for an
  // object at the root or just below it (where the pieces are), without the walk.
  const GameObject& object = gameObject();
  const Transform& t = object.transform();
  const GameObject* parent = object.parent();
  if (!parent) return radius * std::abs(t.localScale.x);
  if (!parent->parent()) return radius * std::abs(parent->transform().localScale.x * t.localScale.x);
  return radius * std::abs(t.lossyScale().x);
}

Vec2 CircleCollider2D::worldCenter() const {
  const GameObject& object = gameObject();
  const Transform& t = object.transform();
  // A circle without offset sits at its object's place. Turning and scaling a zero offset
  // gives exact zeros, and adding a zero to a non-zero coordinate leaves it as it is, so the
  // place is the same to the bit, without the sine and cosine of the object's turn. A place
  // at 0 (where -0 + 0 is +0), a turn too large to be made into radians, or a scale that is
  // not finite take the long way.
  if (offset.x == 0 && offset.y == 0 && t.localPosition.x != 0 && t.localPosition.y != 0 &&
      std::abs(t.localRotation) < 1e30f && std::isfinite(t.localScale.x) && std::isfinite(t.localScale.y)) {
    // The place, worked out as Transform::position does: at the root, or placed by a parent at
    // the root, without the walk.
    const GameObject* parent = object.parent();
    if (!parent) return t.localPosition.xy();
    if (!parent->parent()) {
      const Transform& p = parent->transform();
      return (p.localPosition + Vec3::RotatedZ(t.localPosition.Scaled(p.localScale), p.localRotation)).xy();
    }
    return t.position().xy();
  }
  return t.TransformPoint(Vec3(offset)).xy();
}

ColliderGeometry CircleCollider2D::Geometry() const {
  Vec3 scale = transform().lossyScale();
  ColliderGeometry g;
  g.shape = ColliderShape::Circle;
  g.center = {offset.x * scale.x, offset.y * scale.y};
  g.radius = radius * std::abs(scale.x);
  return g;
}

bool CircleCollider2D::HasGeometry(const ColliderGeometry& built) const {
  // Geometry() == built, field by field, without making a geometry to compare.
  const Vec3 scale = transform().lossyScale();
  return built.shape == ColliderShape::Circle && built.center == Vec2{offset.x * scale.x, offset.y * scale.y} &&
         built.radius == radius * std::abs(scale.x) && built.halfSize == Vec2{} && built.points.empty();
}

}  // namespace mt
