#include "physics/CircleCollider2D.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "core/Log.h"
#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::kFloorY;
using test::MakeCircle;
using test::MakeContainer;

class CircleCollider2DTest : public ::testing::Test {
 protected:
  Application app;
  Scene& scene = app.scenes().persistentScene();
};

TEST_F(CircleCollider2DTest, WorldRadiusFollowsTheWorldScaleX) {
  GameObject* parent = scene.CreateObject("Group");
  parent->transform().localScale = {2, 2, 1};
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0}, 0.5f, parent);
  auto* circle = ball->GetComponent<CircleCollider2D>();
  EXPECT_FLOAT_EQ(circle->worldRadius(), 1.0f);
  ball->transform().localScale = {0.25f, 0.25f, 1};
  EXPECT_FLOAT_EQ(circle->worldRadius(), 0.25f);
}

TEST_F(CircleCollider2DTest, WorldCenterIsTheTurnedAndScaledOffsetToTheBit) {
  // The centre of a circle without offset is found without turning it: it must still be the
  // very same floats, signed zeros and non-finite turns and scales included.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec2 position;
    float degrees;
    Vec3 scale;
    Vec2 offset;
    bool inGroup;
  };
  const Case cases[] = {
      {{1.5f, -2.25f}, 30, {1, 1, 1}, {0, 0}, false},
      {{1.5f, -2.25f}, 30, {1, 1, 1}, {0, 0}, true},
      {{-0.0f, 1}, 30, {1, 1, 1}, {0, 0}, false},
      {{1, -0.0f}, 200, {1, 1, 1}, {0, 0}, true},
      {{0, 0}, 45, {2, 2, 1}, {-0.0f, 0}, false},
      {{3, 4}, 3e38f, {1, 1, 1}, {0, 0}, false},
      {{3, 4}, nan, {1, 1, 1}, {0, 0}, false},
      {{3, 4}, 10, {inf, 1, 1}, {0, 0}, true},
      {{3, 4}, 10, {1, nan, 1}, {0, 0}, false},
      {{3, 4}, 10, {0.5f, 0.5f, 1}, {0.25f, -0.5f}, true},
  };
  GameObject* group = scene.CreateObject("Group");
  group->transform().localPosition = {0.75f, -1, 0};
  group->transform().localRotation = 15;
  group->transform().localScale = {1.5f, 1.5f, 1};
  for (const Case& c : cases) {
    GameObject* ball = MakeCircle(scene, "Ball", c.position, 0.5f, c.inGroup ? group : nullptr);
    Transform& t = ball->transform();
    t.localPosition = {c.position.x, c.position.y, 0};
    t.localRotation = c.degrees;
    t.localScale = c.scale;
    auto* circle = ball->GetComponent<CircleCollider2D>();
    circle->offset = c.offset;
    const Vec2 expected = t.TransformPoint(Vec3(c.offset)).xy();
    const Vec2 center = circle->worldCenter();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(center.x), std::bit_cast<std::uint32_t>(expected.x))
        << c.position.x << "," << c.position.y << " turned " << c.degrees;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(center.y), std::bit_cast<std::uint32_t>(expected.y))
        << c.position.x << "," << c.position.y << " turned " << c.degrees;
    GameObject::Destroy(ball);
  }
}

TEST_F(CircleCollider2DTest, GrowingPieceRisesOnTheFloorAndShrinkingOneSinks) {
  MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0, kFloorY + 0.5f}, 0.5f);
  auto* circle = ball->GetComponent<CircleCollider2D>();
  app.RunSeconds(1);
  ball->transform().localScale = {2, 2, 2};
  app.RunSeconds(1);
  EXPECT_NEAR(ball->transform().position().y, kFloorY + 1.0f, 0.02f);
  EXPECT_NEAR(circle->bounds().width, 2.0f, 1e-3f);
  ball->transform().localScale = {0.5f, 0.5f, 0.5f};
  app.RunSeconds(1.5);
  EXPECT_NEAR(ball->transform().position().y, kFloorY + 0.25f, 0.02f);
}

TEST_F(CircleCollider2DTest, GrowingIntoANeighbourRaisesANewEnter) {
  // Resting apart on the floor, then one grows to touch the other (a merge survivor).
  MakeContainer(scene);
  GameObject* a = MakeCircle(scene, "A", {-1, kFloorY + 0.4f}, 0.4f);
  GameObject* b = MakeCircle(scene, "B", {0.6f, kFloorY + 0.4f}, 0.4f);
  auto* probe = b->AddComponent<test::PhysicsProbe>();
  app.RunSeconds(1);
  ASSERT_EQ(probe->collisions.size(), 1u);  // the floor
  a->transform().localScale = {4, 4, 4};
  app.RunSeconds(0.5);
  ASSERT_EQ(probe->collisions.size(), 2u);
  EXPECT_EQ(probe->collisions[1].gameObject, a);
}

TEST_F(CircleCollider2DTest, ZeroScaleIsHarmless) {
  Log::Clear();
  MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0}, 0.5f);
  ball->transform().localScale = {0, 0, 0};
  app.RunSeconds(2);
  EXPECT_FALSE(Log::Contains(LogLevel::Error, "Physics"));
  EXPECT_NEAR(ball->transform().position().y, kFloorY, 0.02f);
}

TEST_F(CircleCollider2DTest, NonFiniteRadiusIsReportedAndLeavesNoShape) {
  Log::Clear();
  GameObject* ball = scene.CreateObject("Ball", false);
  ball->AddComponent<CircleCollider2D>()->radius = std::numeric_limits<float>::infinity();
  ball->SetActive(true);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "non-finite"));
  EXPECT_FALSE(ball->GetComponent<CircleCollider2D>()->IsInWorld());
  app.RunFrames(3);
}

}  // namespace
}  // namespace mt
