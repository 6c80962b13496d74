#include <gtest/gtest.h>

#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::MakeCircle;

// Counts its collision stays; `state` sums up what they depend on, and with `ignoresMotion`
// it promises that where the bodies are does not matter.
class MotionProbe : public Component {
 public:
  std::uint64_t state = 0;
  bool ignoresMotion = true;
  int stays = 0;
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
  std::uint64_t CollisionStayState() const override { return state; }
  bool CollisionStayIgnoresMotion() const override { return ignoresMotion; }
};

// Keeps its body awake and sliding to the right.
class Pusher : public Component {
 public:
  void FixedUpdate() override {
    auto* body = gameObject().GetComponent<Rigidbody2D>();
    body->WakeUp();
    body->AddForce({2, 0});
  }
};

// Two circles side by side on the container's floor, the left one pushed into the right
// one, so that both stay awake and in contact.
class StaysInMotionTest : public ::testing::Test {
 public:
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  MotionProbe* leftProbe = nullptr;
  MotionProbe* rightProbe = nullptr;

  void SetUp() override {
    test::MakeContainer(scene);
    left = MakeCircle(scene, "Left", {-0.499f, test::kFloorY + 0.5f});
    right = MakeCircle(scene, "Right", {0.499f, test::kFloorY + 0.5f});
    left->AddComponent<Pusher>();
    leftProbe = left->AddComponent<MotionProbe>();
    rightProbe = right->AddComponent<MotionProbe>();
    app.RunSeconds(0.5);
    ASSERT_TRUE(Touching());
    ASSERT_TRUE(Awake());
  }
  bool Touching() {
    return app.Get<PhysicsWorld>().IsTouching(*left->GetComponent<CircleCollider2D>(),
                                              *right->GetComponent<CircleCollider2D>());
  }
  bool Awake() { return left->GetComponent<Rigidbody2D>()->IsAwake() && right->GetComponent<Rigidbody2D>()->IsAwake(); }
  std::int64_t Steps() { return app.Get<PhysicsWorld>().stepCount(); }
};

TEST_F(StaysInMotionTest, APairThatPromisesMotionChangesNothingIsNotToldAgainWhileItMoves) {
  const int leftHeard = leftProbe->stays;
  const int rightHeard = rightProbe->stays;
  EXPECT_GT(leftHeard, 0);
  const float x = right->transform().position().x;
  app.RunSeconds(0.5);
  ASSERT_TRUE(Touching());
  ASSERT_TRUE(Awake());
  EXPECT_GT(right->transform().position().x, x + 0.1f) << "the pair moved";
  EXPECT_EQ(leftProbe->stays, leftHeard);
  EXPECT_EQ(rightProbe->stays, rightHeard);
}

TEST_F(StaysInMotionTest, AChangedNumberBringsTheStaysBackForOneStep) {
  const int leftHeard = leftProbe->stays;
  const int rightHeard = rightProbe->stays;
  leftProbe->state = 3;
  app.RunSeconds(0.3);
  EXPECT_EQ(rightProbe->stays, rightHeard + 1) << "told once, then settled again; its floor pair not at all";
  EXPECT_EQ(leftProbe->stays, leftHeard + 2) << "its pairs with the right piece and with the floor";
}

TEST_F(StaysInMotionTest, OneSideWithoutThePromiseIsToldEveryStep) {
  rightProbe->ignoresMotion = false;
  leftProbe->state = 1;  // a change, so that the pair is told and looked at again
  app.RunSeconds(0.1);
  const int heard = leftProbe->stays;
  const std::int64_t before = Steps();
  app.RunSeconds(0.3);
  ASSERT_TRUE(Awake());
  EXPECT_EQ(leftProbe->stays, heard + static_cast<int>(Steps() - before));
}

}  // namespace
}  // namespace mt
