#pragma once

// Private to platform/physics.

#include <box2d/box2d.h>

namespace mt {

struct PhysicsWorldImpl;

/// Records Box2D's contact begin/end; never acts inside the solver.
class ContactRecorder : public b2ContactListener {
 public:
  explicit ContactRecorder(PhysicsWorldImpl& world) : world_(&world) {}
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  PhysicsWorldImpl* world_;
};

}  // namespace mt
