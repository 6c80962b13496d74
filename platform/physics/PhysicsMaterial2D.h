#pragma once

namespace mt {

/// How a collider's surface behaves in contacts.
struct PhysicsMaterial2D {
  /// Coulomb friction coefficient (0 = ice).
  float friction = 0.4f;
  /// Restitution: 0 = no bounce, 1 = perfectly elastic.
  float bounciness = 0.0f;

  constexpr bool operator==(const PhysicsMaterial2D&) const = default;
};

}  // namespace mt
