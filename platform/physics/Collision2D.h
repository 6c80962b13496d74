#pragma once

#include "core/Vec2.h"

namespace mt {

class Collider2D;
class GameObject;
class Rigidbody2D;

/// What a component learns about a new contact in OnCollisionEnter2D. The pointers
/// stay valid for the duration of the callback.
struct Collision2D {
  /// The other object.
  GameObject* gameObject = nullptr;
  /// The other object's collider.
  Collider2D* collider = nullptr;
  /// The receiving object's own collider.
  Collider2D* otherCollider = nullptr;
  /// The other collider's body, or null when it is static (no Rigidbody2D).
  Rigidbody2D* rigidbody = nullptr;
  /// A world point where the two touch.
  Vec2 point;
  /// Unit normal at the contact, pointing from the other collider towards the own one.
  Vec2 normal;
  /// The other's velocity minus the own one at the contact point, just before the impact.
  Vec2 relativeVelocity;
};

}  // namespace mt
