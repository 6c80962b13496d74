#pragma once

// Shared by the physics and water tests: a walled container like the game's, bodies
// to drop into it and a probe that records the physics callbacks it hears.

#include <string>
#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "physics/CircleCollider2D.h"
#include "physics/Collision2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"

namespace mt::test {

constexpr float kFloorY = -4.0f;
constexpr float kHalfWidth = 4.2f;

/// Records every physics callback its object receives.
class PhysicsProbe : public Component {
 public:
  struct Seen {
    Collider2D* collider = nullptr;
    std::int64_t step = 0;
  };
  std::vector<Collision2D> collisions;
  std::vector<Seen> enters;
  std::vector<Seen> stays;
  std::vector<Seen> exits;
  std::vector<Seen> collisionStays;

  void OnCollisionEnter2D(const Collision2D& c) override { collisions.push_back(c); }
  void OnCollisionStay2D(const Collision2D& c) override { collisionStays.push_back({c.collider, StepNow()}); }
  void OnTriggerEnter2D(Collider2D& other) override { enters.push_back({&other, StepNow()}); }
  void OnTriggerStay2D(Collider2D& other) override { stays.push_back({&other, StepNow()}); }
  void OnTriggerExit2D(Collider2D& other) override { exits.push_back({&other, StepNow()}); }

 private:
  static std::int64_t StepNow() { return Application::Current().Get<PhysicsWorld>().stepCount(); }
};

/// The container: an open box 8.4 wide whose floor is at kFloorY.
inline GameObject* MakeContainer(Scene& scene) {
  GameObject* box = scene.CreateObject("Container");
  auto* edge = box->AddComponent<EdgeCollider2D>();
  edge->points = {{-kHalfWidth, 8}, {-kHalfWidth, kFloorY}, {kHalfWidth, kFloorY}, {kHalfWidth, 8}};
  return box;
}

/// A dynamic circle body at `position`.
inline GameObject* MakeCircle(Scene& scene, const std::string& name, Vec2 position, float radius = 0.5f,
                              GameObject* parent = nullptr) {
  GameObject* object = parent ? parent->CreateChild(name) : scene.CreateObject(name);
  object->transform().SetPosition(Vec3(position));
  object->AddComponent<Rigidbody2D>();
  object->AddComponent<CircleCollider2D>()->radius = radius;
  return object;
}

}  // namespace mt::test
