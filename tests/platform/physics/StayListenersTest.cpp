#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::MakeCircle;
using test::PhysicsProbe;

// Runs `act` in its collision stays (once, or every time with `always`).
class StayAction : public Component {
 public:
  std::function<void()> act;
  bool always = false;
  void OnCollisionStay2D(const Collision2D&) override {
    if (!act) return;
    auto run = act;
    if (!always) act = nullptr;
    run();
  }
};

// Two circles touching without gravity; the left one's stays are told first (its collider
// is the older one), each with a listener of its own.
class StayListenersTest : public ::testing::Test {
 public:
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* left = MakeCircle(scene, "Left", {-0.499f, 0});
  GameObject* right = MakeCircle(scene, "Right", {0.499f, 0});
  StayAction* leftAction = left->AddComponent<StayAction>();
  PhysicsProbe* rightProbe = right->AddComponent<PhysicsProbe>();

  void SetUp() override {
    app.Get<PhysicsWorld>().SetGravity({0, 0});
    app.RunSeconds(0.5);
    ASSERT_FALSE(rightProbe->collisionStays.empty()) << "the two touch";
  }
  std::int64_t Steps() { return app.Get<PhysicsWorld>().stepCount(); }
};

TEST_F(StayListenersTest, AListenerSwitchedOffByTheOtherSidesStayHearsNoMore) {
  std::int64_t switchedAt = -1;
  leftAction->act = [&] {
    rightProbe->SetEnabled(false);
    switchedAt = Steps();
  };
  app.RunSeconds(0.2);
  ASSERT_GE(switchedAt, 0);
  ASSERT_FALSE(rightProbe->collisionStays.empty());
  EXPECT_LT(rightProbe->collisionStays.back().step, switchedAt);
}

TEST_F(StayListenersTest, AListenerAddedByTheOtherSidesStayHearsTheSameStep) {
  PhysicsProbe* added = nullptr;
  std::int64_t addedAt = -1;
  leftAction->act = [&] {
    added = right->AddComponent<PhysicsProbe>();
    addedAt = Steps();
  };
  app.RunSeconds(0.1);
  ASSERT_NE(added, nullptr);
  ASSERT_FALSE(added->collisionStays.empty());
  EXPECT_EQ(added->collisionStays.front().step, addedAt);
  const auto& first = rightProbe->collisionStays;
  EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const auto& seen) { return seen.step == addedAt; }))
      << "the first listener is still told";
}

TEST_F(StayListenersTest, ADestroyedListenersSuccessorHearsThePair) {
  // Destroyed between frames: the pair goes on, its stays reach no one on that side.
  GameObject::Destroy(rightProbe);
  app.RunFrames(1);
  auto* other = right->AddComponent<PhysicsProbe>();
  app.RunSeconds(0.1);
  EXPECT_FALSE(other->collisionStays.empty()) << "a new listener hears the pair";
}

}  // namespace
}  // namespace mt
