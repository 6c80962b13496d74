#include <gtest/gtest.h>

#include "core/Log.h"
#include "physics/BoxCollider2D.h"
#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::MakeCircle;
using test::MakeContainer;
using test::PhysicsProbe;

class ContactDispatchTest : public ::testing::Test {
 protected:
  Application app;
  Scene& scene = app.scenes().persistentScene();
};

TEST_F(ContactDispatchTest, TwoTouchingCirclesRaiseOneEnterEach) {
  app.Get<PhysicsWorld>().SetGravity({0, 0});
  GameObject* left = MakeCircle(scene, "Left", {-1, 0});
  GameObject* right = MakeCircle(scene, "Right", {1, 0});
  left->tag = "Dongle";
  auto* leftProbe = left->AddComponent<PhysicsProbe>();
  auto* rightProbe = right->AddComponent<PhysicsProbe>();
  left->GetComponent<Rigidbody2D>()->SetVelocity({2, 0});
  right->GetComponent<Rigidbody2D>()->SetVelocity({-2, 0});
  app.RunSeconds(2);  // they meet, push apart or rest together; no second enter either way

  ASSERT_EQ(leftProbe->collisions.size(), 1u);
  ASSERT_EQ(rightProbe->collisions.size(), 1u);
  const Collision2D& seenByLeft = leftProbe->collisions[0];
  EXPECT_EQ(seenByLeft.gameObject, right);
  EXPECT_EQ(seenByLeft.collider, right->GetComponent<CircleCollider2D>());
  EXPECT_EQ(seenByLeft.otherCollider, left->GetComponent<CircleCollider2D>());
  EXPECT_EQ(seenByLeft.rigidbody, right->GetComponent<Rigidbody2D>());
  EXPECT_NEAR(seenByLeft.point.x, 0.0f, 0.05f);
  EXPECT_NEAR(seenByLeft.normal.x, -1.0f, 1e-3f);             // from the right one towards the left one
  EXPECT_NEAR(seenByLeft.relativeVelocity.x, -4.0f, 0.05f);  // taken before the impact
  const Collision2D& seenByRight = rightProbe->collisions[0];
  EXPECT_EQ(seenByRight.gameObject, left);
  EXPECT_TRUE(seenByRight.collider->CompareTag("Dongle"));
  EXPECT_NEAR(seenByRight.relativeVelocity.x, 4.0f, 0.05f);
}

TEST_F(ContactDispatchTest, AContactThatGoesOnIsHeardEveryStepAfterItBeganUntilItEnds) {
  PhysicsWorld& physics = app.Get<PhysicsWorld>();
  physics.SetGravity({0, 0});
  // Just touching (within Box2D's slop), at rest: the contact lasts without pushing them apart.
  GameObject* left = MakeCircle(scene, "Left", {-0.499f, 0});
  GameObject* right = MakeCircle(scene, "Right", {0.499f, 0});
  auto* leftProbe = left->AddComponent<PhysicsProbe>();
  auto* rightProbe = right->AddComponent<PhysicsProbe>();
  auto* leftCollider = left->GetComponent<CircleCollider2D>();
  auto* rightCollider = right->GetComponent<CircleCollider2D>();
  app.RunSeconds(0.5);

  ASSERT_EQ(leftProbe->collisions.size(), 1u);
  EXPECT_TRUE(physics.IsTouching(*leftCollider, *rightCollider));
  EXPECT_TRUE(physics.IsTouching(*rightCollider, *leftCollider));
  // One stay a side for every step after the first, in step order, each naming the other.
  const std::int64_t steps = physics.stepCount();
  ASSERT_EQ(leftProbe->collisionStays.size(), static_cast<std::size_t>(steps - 1));
  ASSERT_EQ(rightProbe->collisionStays.size(), static_cast<std::size_t>(steps - 1));
  EXPECT_EQ(leftProbe->collisionStays.front().step, 2);
  EXPECT_EQ(leftProbe->collisionStays.back().step, steps);
  EXPECT_EQ(leftProbe->collisionStays.front().collider, rightCollider);
  EXPECT_EQ(rightProbe->collisionStays.front().collider, leftCollider);

  // Switching a collider off ends the contact: no more stays, no longer touching.
  rightCollider->SetEnabled(false);
  const std::size_t heard = leftProbe->collisionStays.size();
  app.RunSeconds(0.2);
  EXPECT_EQ(leftProbe->collisionStays.size(), heard);
  EXPECT_FALSE(physics.IsTouching(*leftCollider, *rightCollider));
}

TEST_F(ContactDispatchTest, ContactWithAStaticWallHasNoOtherBody) {
  GameObject* box = MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0, -3});
  auto* probe = ball->AddComponent<PhysicsProbe>();
  auto* wallProbe = box->AddComponent<PhysicsProbe>();
  app.RunSeconds(2);
  ASSERT_EQ(probe->collisions.size(), 1u);
  EXPECT_EQ(probe->collisions[0].gameObject, box);
  EXPECT_EQ(probe->collisions[0].rigidbody, nullptr);
  ASSERT_EQ(wallProbe->collisions.size(), 1u);
  EXPECT_EQ(wallProbe->collisions[0].rigidbody, ball->GetComponent<Rigidbody2D>());
}

TEST_F(ContactDispatchTest, RollingAlongAChainOfEdgesIsOneContact) {
  // Two floor segments meet under the path: still one collider, one enter.
  GameObject* floor = scene.CreateObject("Floor");
  floor->AddComponent<EdgeCollider2D>()->points = {{-5, -4}, {0, -4}, {5, -4}};
  GameObject* ball = MakeCircle(scene, "Ball", {-2, -3.5f});
  auto* probe = ball->AddComponent<PhysicsProbe>();
  ball->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
  app.RunSeconds(1.5);
  EXPECT_GT(ball->transform().position().x, 0.5f);
  EXPECT_EQ(probe->collisions.size(), 1u);
}

TEST_F(ContactDispatchTest, DisabledComponentsHearNoCollision) {
  MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0, -3});
  auto* probe = ball->AddComponent<PhysicsProbe>();
  probe->SetEnabled(false);
  app.RunSeconds(1);
  EXPECT_TRUE(probe->collisions.empty());
}

// Switches another component of its object off from inside its own collision callback.
class SwitchOff : public Component {
 public:
  Component* target = nullptr;
  int calls = 0;
  void OnCollisionEnter2D(const Collision2D&) override {
    ++calls;
    if (target) target->SetEnabled(false);
  }
};

// The dispatch walks the object's components in order and asks each one at its turn: a
// component switched off by an earlier one hears nothing, while one that already heard keeps it.
TEST_F(ContactDispatchTest, AComponentSwitchedOffByAnEarlierOneInTheSameDispatchHearsNothing) {
  for (bool switcherFirst : {true, false}) {
    SCOPED_TRACE(switcherFirst ? "switcher first" : "switcher last");
    Application fresh;
    Scene& here = fresh.scenes().persistentScene();
    MakeContainer(here);
    GameObject* ball = MakeCircle(here, "Ball", {0, -3});
    SwitchOff* switcher = nullptr;
    PhysicsProbe* probe = nullptr;
    if (switcherFirst) {
      switcher = ball->AddComponent<SwitchOff>();
      probe = ball->AddComponent<PhysicsProbe>();
    } else {
      probe = ball->AddComponent<PhysicsProbe>();
      switcher = ball->AddComponent<SwitchOff>();
    }
    switcher->target = probe;
    fresh.RunSeconds(1);
    EXPECT_EQ(switcher->calls, 1);
    EXPECT_EQ(probe->collisions.size(), switcherFirst ? 0u : 1u);
    EXPECT_FALSE(probe->enabled());
  }
}

// Switches its own body and collider off and on and makes new bodies from inside
// the callback: the dispatch comes after the step, so Box2D is never touched mid-step.
class Disruptor : public Component {
 public:
  int calls = 0;
  void OnCollisionEnter2D(const Collision2D& c) override {
    ++calls;
    GetComponent<Rigidbody2D>()->SetSimulated(false);
    c.collider->SetEnabled(false);
    test::MakeCircle(gameObject().scene(), "Spawned", {3, 3});
    GetComponent<Rigidbody2D>()->SetSimulated(true);
  }
};

TEST_F(ContactDispatchTest, CallbacksMayChangeTheWorld) {
  Log::Clear();
  MakeContainer(scene);
  GameObject* a = MakeCircle(scene, "A", {0, -3});
  auto* disruptor = a->AddComponent<Disruptor>();
  app.RunSeconds(2);
  EXPECT_EQ(disruptor->calls, 1);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "Physics"));
  // The container's collider went off: A fell through.
  EXPECT_LT(a->transform().position().y, -6.0f);
}

TEST_F(ContactDispatchTest, BoxRestsOnTheFloorAtHalfItsHeight) {
  MakeContainer(scene);
  GameObject* crate = scene.CreateObject("Crate");
  crate->transform().SetPosition({1, 0, 0});
  crate->AddComponent<Rigidbody2D>();
  crate->AddComponent<BoxCollider2D>()->size = {1.0f, 0.6f};
  app.RunSeconds(3);
  EXPECT_NEAR(crate->transform().position().y, test::kFloorY + 0.3f, 0.02f);
}

}  // namespace
}  // namespace mt
