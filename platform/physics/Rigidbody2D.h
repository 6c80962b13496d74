#pragma once

#include <memory>

#include "core/Component.h"
#include "core/Vec2.h"
#include "physics/RigidbodyType2D.h"

namespace mt {

struct BodyLink;

/// A body in the physics world that moves its object. The body is made when the
/// component wakes and takes part while the component is enabled, its object active
/// and `simulated()` is on; otherwise it is left out entirely (no gravity, contacts or
/// triggers). Moving the object's transform from code moves the body at the next step.
/// Settings made before the body exists are kept and applied when it is made.
class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  /// Dynamic, kinematic or static.
  RigidbodyType2D bodyType() const { return bodyType_; }
  /// Changes how the body moves.
  void SetBodyType(RigidbodyType2D type);

  /// True when the body takes part in the simulation.
  bool simulated() const { return simulated_; }
  /// Switches the body into or out of the simulation; switching it out ends its trigger
  /// overlaps at once (OnTriggerExit2D), switching it in starts from the object's transform.
  void SetSimulated(bool simulated);

  /// Linear velocity in units per second.
  Vec2 velocity() const;
  /// Sets the linear velocity.
  void SetVelocity(Vec2 velocity);
  /// Angular velocity in degrees per second (counter-clockwise positive).
  float angularVelocity() const;
  /// Sets the angular velocity in degrees per second.
  void SetAngularVelocity(float degreesPerSecond);

  /// Multiplier on the world's gravity for this body.
  float gravityScale() const { return gravityScale_; }
  /// Sets the gravity multiplier.
  void SetGravityScale(float scale);
  /// Linear damping per second (slows the body's motion).
  float linearDrag() const { return linearDrag_; }
  /// Sets the linear damping.
  void SetLinearDrag(float drag);
  /// Angular damping per second (slows the body's spin).
  float angularDrag() const { return angularDrag_; }
  /// Sets the angular damping.
  void SetAngularDrag(float drag);
  /// True when the body never turns.
  bool freezeRotation() const { return freezeRotation_; }
  /// Stops (or allows) rotation.
  void SetFreezeRotation(bool freeze);

  /// Mass from the colliders' density and area (1 for a dynamic body without area).
  float mass() const;
  /// Rotational inertia about the centre of mass.
  float inertia() const;
  /// The body's world position (its object's position before the body exists).
  Vec2 position() const;
  /// The body's world rotation in degrees.
  float rotation() const;
  /// The world position of the centre of mass.
  Vec2 worldCenterOfMass() const;

  /// Adds a force at the centre of mass for the next step (wakes the body).
  void AddForce(Vec2 force);
  /// Adds a force at a world point for the next step (wakes the body).
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
  /// Adds a torque (N·m, counter-clockwise positive) for the next step (wakes the body).
  void AddTorque(float torque);
  /// True while the body is simulated and not asleep.
  bool IsAwake() const;
  /// What the getters of the same names say, read in one call.
  struct Motion {
    /// velocity()
    Vec2 velocity;
    /// angularVelocity()
    float angularVelocity = 0;
    /// mass()
    float mass = 0;
    /// inertia()
    float inertia = 0;
    /// IsAwake()
    bool awake = false;
  };
  /// The body's speeds, mass and inertia, and whether it is awake.
  Motion motion() const;
  /// AddForceAtPosition(forceAtPoint, point), then AddForce(force) and AddTorque(torque), in one call.
  void AddForces(Vec2 forceAtPoint, Vec2 point, Vec2 force, float torque);
  /// Wakes a sleeping body.
  void WakeUp();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend struct PhysicsWorldImpl;

  void EnsureBody();
  void DestroyBody();
  void RefreshEnabled();

  std::unique_ptr<BodyLink> link_;
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float gravityScale_ = 1.0f;
  float linearDrag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool freezeRotation_ = false;
  bool dying_ = false;  // OnDestroy has begun: colliders no longer ride on it
  Vec2 pendingVelocity_;
  float pendingAngularVelocity_ = 0;
};

}  // namespace mt
