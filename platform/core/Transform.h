#pragma once

#include <string_view>

#include "core/Vec3.h"

namespace mt {

class GameObject;

/// Where an object stands: position, rotation (degrees about z) and scale relative
/// to its parent, and the world values that follow from the parent chain.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;
  virtual ~Transform() = default;

  /// Position relative to the parent.
  Vec3 localPosition;
  /// Rotation about the z axis relative to the parent, in degrees (0 is identity).
  float localRotation = 0;
  /// Scale relative to the parent.
  Vec3 localScale = Vec3::One();

  /// The object this transform places.
  GameObject& gameObject() const { return *owner_; }
  /// The parent's transform, or null at the root of a scene.
  Transform* parent() const;

  /// Position in the world.
  Vec3 position() const;
  /// Moves the object so that its world position is `world`.
  void SetPosition(Vec3 world);
  /// Rotation in the world, in degrees.
  float rotation() const;
  /// Turns the object so that its world rotation is `degrees`.
  void SetRotation(float degrees);
  /// The product of the scales up the parent chain.
  Vec3 lossyScale() const;

  /// Maps a point from this transform's local space to the world.
  Vec3 TransformPoint(Vec3 local) const;
  /// Maps a world point into this transform's local space.
  Vec3 InverseTransformPoint(Vec3 world) const;

  /// Number of children.
  int childCount() const;
  /// The i-th child's transform.
  Transform* GetChild(int index) const;
  /// The direct child with that name (active or not), or null.
  Transform* Find(std::string_view name) const;
  /// True for a RectTransform (a UI element's transform).
  bool isRectTransform() const { return isRect_; }

 protected:
  /// For RectTransform: marks this transform as one.
  Transform(GameObject& owner, bool isRect) : owner_(&owner), isRect_(isRect) {}

 private:
  GameObject* owner_;
  bool isRect_ = false;
};

}  // namespace mt
