/*
 * Checks how a circle collider's world centre, radius and shape follow its transform, and what the
 * simulation makes of changes in scale. The first tests compare numbers without running a frame,
 * one of them bit for bit against the general Transform functions. The others let pieces settle on
 * the container's floor, change their scale and run on, so the new size has to reach the physics
 * world by itself. The last two cover a scale of zero and a radius that isn't finite.
 */
#include "physics/CircleCollider2D.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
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
  // 0.5 * 2 = 1 under the group; with the ball's own scale of 0.25 below it becomes 0.5 * 2 * 0.25
  // = 0.25.
  EXPECT_FLOAT_EQ(circle->worldRadius(), 1.0f);
  ball->transform().localScale = {0.25f, 0.25f, 1};
  EXPECT_FLOAT_EQ(circle->worldRadius(), 0.25f);
}

TEST_F(CircleCollider2DTest, WorldCenterAndRadiusAreTheTransformsToTheBit) {
  // The centre and radius of a circle at the root or one level down are found without the
  // general walk up the hierarchy (and the centre without turning a zero offset): they must
  // still be the very same floats, signed zeros and non-finite turns and scales included.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Used as indices into parents below, so both must keep the same order; kRoot picks the null
  // entry, meaning no parent.
  enum Under { kRoot, kTurnedGroup, kPlainGroup, kNestedGroup };
  struct Case {
    Vec2 position;
    float degrees;
    Vec3 scale;
    Vec2 offset;
    Under under;
    float radius = 0.5f;
  };
  // Rows that leave out the last value get a radius of 0.5. A negative radius keeps its sign while
  // the scale loses its own: -0.25 with a scale of -2 under Plain's 0.7 gives about -0.35.
  const Case cases[] = {
      {{1.5f, -2.25f}, 30, {1, 1, 1}, {0, 0}, kRoot},
      {{1.5f, -2.25f}, 30, {1, 1, 1}, {0, 0}, kTurnedGroup},
      {{1.5f, -2.25f}, 30, {1, 1, 1}, {0, 0}, kPlainGroup},
      {{1.5f, -2.25f}, 30, {1, 1, 1}, {0, 0}, kNestedGroup},
      {{-0.0f, 1}, 30, {1, 1, 1}, {0, 0}, kRoot},
      {{1, -0.0f}, 200, {1, 1, 1}, {0, 0}, kTurnedGroup},
      {{0.1f, -0.7f}, 0, {-2, 3, 1}, {0, 0}, kPlainGroup, -0.25f},
      {{0, 0}, 45, {2, 2, 1}, {-0.0f, 0}, kRoot},
      {{3, 4}, 3e38f, {1, 1, 1}, {0, 0}, kRoot},
      {{3, 4}, nan, {1, 1, 1}, {0, 0}, kRoot},
      {{3, 4}, 10, {inf, 1, 1}, {0, 0}, kTurnedGroup},
      {{3, 4}, 10, {1, nan, 1}, {0, 0}, kRoot},
      {{3, 4}, 10, {-0.0f, 1, 1}, {0, 0}, kPlainGroup},
      {{3, 4}, 10, {0.5f, 0.5f, 1}, {0.25f, -0.5f}, kTurnedGroup},
      {{3, 4}, 10, {0.5f, 0.5f, 1}, {0.25f, -0.5f}, kNestedGroup, 2},
      {{1e-30f, -1e30f}, -90, {1e20f, 1e20f, 1}, {0, 0}, kPlainGroup},
  };
  GameObject* turned = scene.CreateObject("Turned");
  turned->transform().localPosition = {0.75f, -1, 0};
  turned->transform().localRotation = 15;
  turned->transform().localScale = {1.5f, 1.5f, 1};
  GameObject* plain = scene.CreateObject("Plain");
  plain->transform().localPosition = {0.1f, 4.3f, 0};
  plain->transform().localScale = {0.7f, 1.3f, 1};
  GameObject* nested = turned->CreateChild("Nested");
  nested->transform().localPosition = {-0.3f, 0.2f, 0};
  nested->transform().localRotation = -40;
  nested->transform().localScale = {1.25f, 0.8f, 1};
  GameObject* parents[] = {nullptr, turned, plain, nested};
  for (const Case& c : cases) {
    GameObject* ball = MakeCircle(scene, "Ball", c.position, 0.5f, parents[c.under]);
    Transform& t = ball->transform();
    // Written straight from the table, so that signed zeros and non-finite values reach the
    // transform as they stand.
    t.localPosition = {c.position.x, c.position.y, 0};
    t.localRotation = c.degrees;
    t.localScale = c.scale;
    auto* circle = ball->GetComponent<CircleCollider2D>();
    circle->offset = c.offset;
    circle->radius = c.radius;
    // The reference value: the general way through the hierarchy, which the collider's shorter way
    // must match.
    const Vec2 expected = t.TransformPoint(Vec3(c.offset)).xy();
    const Vec2 center = circle->worldCenter();
    // Compared as bits because == on floats calls 0 and -0 equal and a NaN unequal to itself: the
    // first would hide a difference, the second would report one that isn't there.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(center.x), std::bit_cast<std::uint32_t>(expected.x))
        << c.position.x << "," << c.position.y << " turned " << c.degrees << " under " << c.under;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(center.y), std::bit_cast<std::uint32_t>(expected.y))
        << c.position.x << "," << c.position.y << " turned " << c.degrees << " under " << c.under;
    const float expectedRadius = c.radius * std::abs(t.lossyScale().x);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(circle->worldRadius()), std::bit_cast<std::uint32_t>(expectedRadius))
        << "scale " << c.scale.x << " under " << c.under;
    GameObject::Destroy(ball);
  }
}

TEST_F(CircleCollider2DTest, GrowingPieceRisesOnTheFloorAndShrinkingOneSinks) {
  MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0, kFloorY + 0.5f}, 0.5f);
  auto* circle = ball->GetComponent<CircleCollider2D>();
  app.RunSeconds(1);
  // The radius becomes 0.5 * 2 = 1, so the floor has to push the centre up from 0.5 to 1 above it.
  // The bounds are then one diameter, 2, wide.
  ball->transform().localScale = {2, 2, 2};
  app.RunSeconds(1);
  EXPECT_NEAR(ball->transform().position().y, kFloorY + 1.0f, 0.02f);
  EXPECT_NEAR(circle->bounds().width, 2.0f, 1e-3f);
  // The radius is now 0.25, and the ball must fall until its centre is that far above the floor. A
  // body left asleep would hang in the air.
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
  // The centres are 1.6 apart and the radii add up to 0.8, which leaves a gap of 0.8. With A's
  // radius at 0.4 * 4 = 1.6 they add up to 2, so the circles overlap.
  a->transform().localScale = {4, 4, 4};
  app.RunSeconds(0.5);
  // Just one more: B's contact with the floor goes on and must not be reported as new.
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
  // With a radius of 0 the centre itself comes to rest at the floor's height; the ball must
  // neither fall through nor vanish.
  EXPECT_NEAR(ball->transform().position().y, kFloorY, 0.02f);
}

TEST_F(CircleCollider2DTest, NonFiniteRadiusIsReportedAndLeavesNoShape) {
  Log::Clear();
  // Inactive while it is set up, so the first shape asked for already has the infinite radius. The
  // error must then be logged on activation, before a frame runs.
  GameObject* ball = scene.CreateObject("Ball", false);
  ball->AddComponent<CircleCollider2D>()->radius = std::numeric_limits<float>::infinity();
  ball->SetActive(true);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "non-finite"));
  EXPECT_FALSE(ball->GetComponent<CircleCollider2D>()->IsInWorld());
  // Nothing is checked after this: the frames have to run through with an active collider that has
  // no shape.
  app.RunFrames(3);
}

}  // namespace
}  // namespace mt
