#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/Event.h"
#include "core/Subsystem.h"
#include "core/Vec2.h"

namespace mt {

class Collider2D;
struct PhysicsWorldImpl;

/// The 2D physics world (Box2D inside). Each fixed step it pushes transforms moved by
/// code into their bodies, steps the world, writes the bodies back to their objects and
/// then calls the contact and trigger callbacks, never from inside the solver.
/// Reached as Application::Current().Get<PhysicsWorld>().
class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// World gravity in units per second squared; (0, -9.81) by default.
  Vec2 gravity() const;
  /// Sets the world gravity.
  void SetGravity(Vec2 gravity);
  /// Solver iterations per step (more: stiffer stacks, slower steps).
  void SetIterations(int velocityIterations, int positionIterations);
  /// Velocity iterations per step.
  int velocityIterations() const;
  /// Position iterations per step.
  int positionIterations() const;

  /// One fixed step: sync in, step, sync out, afterStep listeners, callbacks.
  void FixedStep(float dt) override;

  /// Raised after each step (objects already moved), before the contact callbacks;
  /// forces added here act in the next step. The water steps here.
  Event<float>& afterStep();

  /// Every collider in the world whose bounding box overlaps the box [min, max].
  std::vector<Collider2D*> OverlapArea(Vec2 min, Vec2 max) const;
  /// The same into `found` (cleared first), which keeps its room from call to call.
  void OverlapArea(Vec2 min, Vec2 max, std::vector<Collider2D*>& found) const;
  /// Into `found` (cleared first), each once: every collider with a shape in the world on a
  /// Rigidbody2D's body that takes part. Of the colliders riding on bodies, OverlapArea finds
  /// these and no others, whatever the box. Returns how many come first that OverlapArea(min,
  /// max) is sure to find, as far as is known cheaply; of the others it may find some.
  std::size_t BodyColliders(Vec2 min, Vec2 max, std::vector<Collider2D*>& found) const;
  /// Goes up with each step in which a body was awake or was moved by code, and whenever
  /// a body or collider is added, removed, switched, retyped, resized or changed: while it
  /// stays the same, nothing in the world has moved and a query gives the same answer.
  std::uint64_t motionVersion() const;
  /// True while the two solid colliders touch (triggers never count).
  bool IsTouching(const Collider2D& a, const Collider2D& b) const;
  /// Number of bodies taking part in the simulation.
  int simulatedBodyCount() const;
  /// Number of simulated bodies that are awake.
  int awakeBodyCount() const;
  /// Number of fixed steps taken.
  std::int64_t stepCount() const;

  /// The innards, for the physics components (not for game code).
  PhysicsWorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace mt
