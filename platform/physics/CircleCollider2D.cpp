#include "physics/CircleCollider2D.h"

#include <cmath>

#include "core/GameObject.h"

namespace mt {

float CircleCollider2D::worldRadius() const { return radius * std::abs(transform().lossyScale().x); }

Vec2 CircleCollider2D::worldCenter() const { return transform().TransformPoint(Vec3(offset)).xy(); }

ColliderGeometry CircleCollider2D::Geometry() const {
  Vec3 scale = transform().lossyScale();
  ColliderGeometry g;
  g.shape = ColliderShape::Circle;
  g.center = {offset.x * scale.x, offset.y * scale.y};
  g.radius = radius * std::abs(scale.x);
  return g;
}

}  // namespace mt
