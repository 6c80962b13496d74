#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "core/Component.h"
#include "core/Rect.h"
#include "physics/ColliderGeometry.h"
#include "physics/PhysicsMaterial2D.h"

namespace mt {

class Rigidbody2D;
struct ColliderState;

/// Base of the 2D colliders. A collider takes part in the physics world while it is
/// enabled and its object active; it rides on its object's Rigidbody2D, or on a static
/// body of its own when the object has none. Shape, material and trigger fields may be
/// changed at any time: the body follows at the next physics step (and scale changes too).
class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  /// A trigger reports overlaps (OnTrigger*) and never pushes anything.
  bool isTrigger = false;
  /// Mass per unit area; the body's mass is the sum over its colliders.
  float density = 1.0f;
  /// Friction and bounce.
  PhysicsMaterial2D material;
  /// Shift of the shape from the object's origin, in local units.
  Vec2 offset;

  /// The shape in the object's frame with the object's world scale applied.
  virtual ColliderGeometry Geometry() const = 0;
  /// True when Geometry() would equal `built` (asked of every collider at every step).
  virtual bool HasGeometry(const ColliderGeometry& built) const { return Geometry() == built; }

  /// The body this collider rides on, or null when it is static.
  Rigidbody2D* attachedRigidbody() const;
  /// True while the collider has a shape in the physics world.
  bool IsInWorld() const;
  /// The world bounding box of the shape (zero-size at the object when not in the world).
  Rect bounds() const;
  /// True when the object's tag equals `tag`.
  bool CompareTag(std::string_view tag) const;
  /// A number unique to this collider, rising in creation order (stable ordering key).
  std::uint64_t serial() const { return serial_; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  friend struct PhysicsWorldImpl;

  std::unique_ptr<ColliderState> state_;
  std::uint64_t serial_ = 0;
};

}  // namespace mt
