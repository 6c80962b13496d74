/*
 * Derives world placement from local values by walking up the owner's parents on each call.
 * Nothing is cached, so a moved ancestor shows at once. The setters run the same chain backwards
 * and store only local values.
 */
#include "core/Transform.h"

#include <cmath>
#include <numbers>

#include "core/GameObject.h"

namespace mt {
namespace {

// An axis scaled to 0 gives 0 instead of infinity or NaN.
Vec3 SafeDivide(Vec3 v, Vec3 scale) {
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(v.x, scale.x), div(v.y, scale.y), div(v.z, scale.z)};
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, rotate, then move: with position (10, 0), rotation 90 and scale 2, the point (1, 0)
  // becomes (2, 0), (0, 2) and finally (10, 2).
  Vec3 inParent = localPosition + Vec3::RotatedZ(local.Scaled(localScale), localRotation);
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  // Undoes TransformPoint's steps in reverse order, after the ancestors have been undone.
  return SafeDivide(Vec3::RotatedZ(inParent - localPosition, -localRotation), localScale);
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  // localPosition is already in the parent's space, so this object's own rotation and scale must
  // not be applied.
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
  const Transform* p = parent();
  // The sum is not wrapped: 300 under a parent at 100 reads 400.
  return p ? p->rotation() + localRotation : localRotation;
}

void Transform::SetRotation(float degrees) {
  const Transform* p = parent();
  localRotation = p ? degrees - p->rotation() : degrees;
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale().Scaled(localScale) : localScale;
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& children = owner_->children();
  if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
  return &children[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view name) const {
  GameObject* child = owner_->FindChild(name);
  return child ? &child->transform() : nullptr;
}

}  // namespace mt
