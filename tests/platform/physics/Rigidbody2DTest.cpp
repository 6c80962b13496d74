/*
 * Runs rigid bodies through an Application and checks what comes back through the transform, the
 * body's getters and the physics callbacks. Each test gets a fresh Application, builds its objects
 * in the persistent scene with the shared helpers, changes something, lets time pass with
 * RunSeconds or RunFrames and then compares. The transform and the body are read against each
 * other because changes travel both ways: code moves the transform and the body follows, the
 * simulation moves the body and the transform follows. The AddForces test steps the PhysicsWorld
 * directly, as it has to push before each single step.
 */
#include "physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

#include "core/Log.h"
#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::kFloorY;
using test::MakeCircle;
using test::MakeContainer;

class Rigidbody2DTest : public ::testing::Test {
 protected:
  Application app;
  // Initialised from `app`, so it must stay declared after it: members are built in declaration
  // order.
  Scene& scene = app.scenes().persistentScene();
};

TEST_F(Rigidbody2DTest, CircleDroppedIntoWalledBoxComesToRestOnTheFloor) {
  MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0.3f, 3.0f}, 0.5f);
  auto* body = ball->GetComponent<Rigidbody2D>();
  app.RunSeconds(4);
  // A circle of radius 0.5 rests with its centre at -4 + 0.5 = -3.5. The tolerance leaves room for
  // the slight overlap or gap of a resting contact.
  EXPECT_NEAR(ball->transform().position().y, kFloorY + 0.5f, 0.02f);
  EXPECT_NEAR(ball->transform().position().x, 0.3f, 0.01f);
  EXPECT_LT(body->velocity().Length(), 0.01f);
}

TEST_F(Rigidbody2DTest, DefaultGravityPullsDownAtNinePointEightOne) {
  EXPECT_EQ(app.Get<PhysicsWorld>().gravity(), Vec2(0, -9.81f));
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0});
  app.RunSeconds(0.5);  // 25 fixed steps
  // Each step of 0.02 s adds 9.81 * 0.02 = 0.1962 downwards, so 25 steps give 4.905. Speed is a
  // plain sum of the steps, which makes it a simpler check than distance.
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->velocity().y, -9.81f * 0.5f, 0.01f);
  app.Get<PhysicsWorld>().SetGravity({0, 0});
  // Taking gravity away does not take away the speed already gained; without this the ball would
  // go on at about 4.9 units per second and y would change.
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  float y = ball->transform().position().y;
  app.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(ball->transform().position().y, y);
}

TEST_F(Rigidbody2DTest, UnsimulatedBodyNeitherFallsNorCollides) {
  MakeContainer(scene);
  // The circle's centre is 0.2 below the floor line, well within its radius, so a simulated body
  // here would both move and report a collision.
  GameObject* ball = MakeCircle(scene, "Ball", {0, -4.2f}, 0.5f);  // overlapping the floor
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetSimulated(false);
  auto* probe = ball->AddComponent<test::PhysicsProbe>();
  app.RunSeconds(1);
  EXPECT_FLOAT_EQ(ball->transform().position().y, -4.2f);
  EXPECT_TRUE(probe->collisions.empty());
  // The container has no Rigidbody2D, yet its collider counts as one body here.
  EXPECT_EQ(app.Get<PhysicsWorld>().simulatedBodyCount(), 1);  // only the container
}

TEST_F(Rigidbody2DTest, MovingTheTransformOfAnUnsimulatedBodyMovesTheBody) {
  MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0}, 0.5f);
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetSimulated(false);
  app.RunFrames(3);
  ball->transform().SetPosition({2.5f, 1.0f, 0});
  app.RunFrames(2);
  // Being out of the simulation does not cut the body off from its transform: its position still
  // follows.
  EXPECT_EQ(body->position(), Vec2(2.5f, 1.0f));
  // Moved again in the same frame it is switched back on: it falls from the new place.
  ball->transform().SetPosition({-3.0f, 2.0f, 0});
  // No frame runs between the move and this call. A body that started from the place it last took
  // over would fall at x = 2.5, not at -3.
  body->SetSimulated(true);
  app.RunSeconds(3);
  EXPECT_NEAR(ball->transform().position().x, -3.0f, 0.01f);
  EXPECT_NEAR(ball->transform().position().y, kFloorY + 0.5f, 0.02f);
}

TEST_F(Rigidbody2DTest, MovingTheTransformOfASimulatedBodyTeleportsIt) {
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0});
  app.RunFrames(5);
  ball->transform().SetPosition({1, 10, 0});
  app.RunFrames(1);
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->position().x, 1.0f, 1e-4f);
  // One frame of falling costs far less than half a unit. Had the body written its old place back
  // over the transform, y would be near 0.
  EXPECT_GT(ball->transform().position().y, 9.5f);
}

TEST_F(Rigidbody2DTest, BodyUnderAMovedParentWritesItsLocalPosition) {
  GameObject* group = scene.CreateObject("Group");
  group->transform().localPosition = {10, 5, 0};
  group->transform().localScale = {2, 2, 1};
  // The ball's world position is the group's own origin, so its local position starts at zero and
  // the expected values below hold nothing but the travel.
  GameObject* ball = MakeCircle(scene, "Ball", {10, 5}, 0.25f, group);
  app.Get<PhysicsWorld>().SetGravity({0, 0});
  ball->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  app.RunSeconds(1);
  // One unit of world travel is half a unit in the doubled parent.
  EXPECT_NEAR(ball->transform().localPosition.x, 0.5f, 1e-3f);
  // One second at 1 unit per second leads from 10 to 11 in the world, which is (11 - 10) / 2 = 0.5
  // in the group.
  EXPECT_NEAR(ball->transform().position().x, 11.0f, 1e-3f);
}

TEST_F(Rigidbody2DTest, VelocitiesReadBackInUnitsAndDegrees) {
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0});
  auto* body = ball->GetComponent<Rigidbody2D>();
  // With gravity and angular drag out of the way the set velocities hold for the whole second: 90
  // degrees per second turn the ball by 90 degrees, and 1.5 units per second carry it to x = 1.5.
  body->SetGravityScale(0);
  body->SetAngularDrag(0);
  body->SetVelocity({1.5f, -2.0f});
  body->SetAngularVelocity(90);
  EXPECT_EQ(body->velocity(), Vec2(1.5f, -2.0f));
  EXPECT_NEAR(body->angularVelocity(), 90.0f, 1e-3f);
  app.RunSeconds(1);
  EXPECT_NEAR(ball->transform().rotation(), 90.0f, 0.5f);
  EXPECT_NEAR(ball->transform().position().x, 1.5f, 1e-3f);
}

TEST_F(Rigidbody2DTest, FreezeRotationKeepsTheBodyUpright) {
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0});
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetFreezeRotation(true);
  // Set after the freeze on purpose: half a second at 180 degrees per second would otherwise turn
  // the ball by 90 degrees.
  body->SetAngularVelocity(180);
  app.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(ball->transform().rotation(), 0.0f);
}

TEST_F(Rigidbody2DTest, MassFollowsDensityTimesArea) {
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0}, 0.5f);
  ball->GetComponent<CircleCollider2D>()->density = 2.0f;  // takes effect at the next step
  app.RunSeconds(0.05);
  // Density 2 times the area pi * 0.5 * 0.5 gives about 1.571.
  EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->mass(), 2.0f * 3.14159265f * 0.25f, 1e-4f);
}

TEST_F(Rigidbody2DTest, InactiveObjectsBodyTakesNoPart) {
  MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0, 2});
  PhysicsWorld& world = app.Get<PhysicsWorld>();
  // The counts are read with no frame in between, so making, and below deactivating, an object
  // must show in them at once.
  EXPECT_EQ(world.simulatedBodyCount(), 2);
  ball->SetActive(false);
  EXPECT_EQ(world.simulatedBodyCount(), 1);
  app.RunSeconds(1);
  EXPECT_FLOAT_EQ(ball->transform().position().y, 2.0f);
  ball->SetActive(true);
  app.RunSeconds(3);
  EXPECT_NEAR(ball->transform().position().y, kFloorY + 0.5f, 0.02f);
}

TEST_F(Rigidbody2DTest, PieceMadeInactiveWakesWithItsBodyWhenActivated) {
  // Like a pooled piece: components added while inactive, activated later, body off.
  GameObject* piece = scene.CreateObject("Piece", false);
  auto* body = piece->AddComponent<Rigidbody2D>();
  piece->AddComponent<CircleCollider2D>();
  // Called while the object is still inactive. The setting has to outlast the activation, or the
  // piece would fall during the first half second.
  body->SetSimulated(false);
  piece->SetActive(true);
  EXPECT_EQ(piece->GetComponent<CircleCollider2D>()->attachedRigidbody(), body);
  app.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(piece->transform().position().y, 0.0f);
  body->SetSimulated(true);
  app.RunSeconds(0.5);
  // Free fall for half a second covers about 1.2 units, so -0.5 is passed with room to spare.
  EXPECT_LT(piece->transform().position().y, -0.5f);
}

TEST_F(Rigidbody2DTest, NonFiniteVelocityIsRefusedWithAnError) {
  // The log may hold messages from earlier tests, and one of those must not satisfy the check
  // below.
  Log::Clear();
  GameObject* ball = MakeCircle(scene, "Ball", {0, 0});
  auto* body = ball->GetComponent<Rigidbody2D>();
  body->SetVelocity({1, 0});
  body->SetVelocity({std::nanf(""), 0});
  // The bad call leaves the earlier velocity in place; it is neither zeroed nor taken over in
  // part.
  EXPECT_EQ(body->velocity(), Vec2(1, 0));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "velocity must be finite"));
}

TEST_F(Rigidbody2DTest, ColliderAddedBeforeTheBodyRidesOnIt) {
  GameObject* ball = scene.CreateObject("Ball");
  auto* circle = ball->AddComponent<CircleCollider2D>();
  EXPECT_EQ(circle->attachedRigidbody(), nullptr);
  auto* body = ball->AddComponent<Rigidbody2D>();
  // The collider is picked up as soon as the body is added, with no step needed in between.
  EXPECT_EQ(circle->attachedRigidbody(), body);
  app.RunSeconds(0.5);
  EXPECT_LT(ball->transform().position().y, -0.5f);
}

TEST_F(Rigidbody2DTest, MotionSaysWhatTheGettersSay) {
  // Moving and resting, switched out, asleep, spinning, and before the body is made.
  MakeContainer(scene);
  GameObject* falling = MakeCircle(scene, "Falling", {-1, 2}, 0.4f);
  GameObject* resting = MakeCircle(scene, "Resting", {1, kFloorY + 0.3f}, 0.3f);
  GameObject* held = MakeCircle(scene, "Held", {2, 1}, 0.3f);
  held->GetComponent<Rigidbody2D>()->SetSimulated(false);
  GameObject* unmade = scene.CreateObject("Unmade", false);
  auto* pending = unmade->AddComponent<Rigidbody2D>();
  // The object is inactive, so these values are set before there is a simulated body to hold them,
  // and the getters and motion() must still agree on them.
  pending->SetVelocity({1.5f, -2});
  pending->SetAngularVelocity(30);
  app.RunSeconds(3);
  // Without a sleeping body the comparison below would lose one of its cases.
  ASSERT_FALSE(resting->GetComponent<Rigidbody2D>()->IsAwake());
  // After three seconds this ball has settled as well, so it is lifted and spun again to give the
  // loop a body that is awake and turning.
  falling->transform().SetPosition({-1, 3, 0});
  falling->GetComponent<Rigidbody2D>()->SetAngularVelocity(90);
  app.RunFrames(2);
  // Bits are compared because == takes 0.0 and -0.0 for equal and a NaN for different from itself.
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  for (Rigidbody2D* body : {falling->GetComponent<Rigidbody2D>(), resting->GetComponent<Rigidbody2D>(),
                            held->GetComponent<Rigidbody2D>(), pending}) {
    const Rigidbody2D::Motion m = body->motion();
    const std::string name = body->gameObject().name;
    EXPECT_EQ(bits(m.velocity.x), bits(body->velocity().x)) << name;
    EXPECT_EQ(bits(m.velocity.y), bits(body->velocity().y)) << name;
    EXPECT_EQ(bits(m.angularVelocity), bits(body->angularVelocity())) << name;
    EXPECT_EQ(bits(m.mass), bits(body->mass())) << name;
    EXPECT_EQ(bits(m.inertia), bits(body->inertia())) << name;
    EXPECT_EQ(m.awake, body->IsAwake()) << name;
  }
  // Keeps the loop from passing on sleeping, motionless bodies alone.
  EXPECT_TRUE(falling->GetComponent<Rigidbody2D>()->motion().awake);
  EXPECT_NE(falling->GetComponent<Rigidbody2D>()->motion().angularVelocity, 0.0f);
}

TEST_F(Rigidbody2DTest, AddForcesActsAsTheThreeCallsInTurn) {
  // Two bodies alike, one pushed by AddForces, the other by AddForceAtPosition, AddForce and
  // AddTorque: they must move to the same floats, a non-finite part being left out alone.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Push {
    Vec2 atPoint;
    Vec2 point;  // relative to the body
    Vec2 force;
    float torque;
  };
  // Row 0 is a plain push and row 1 pushes nothing. Each later row spoils one part: the force at
  // the point, the point itself, the central force, then the torque. The remaining parts must
  // still act.
  const Push pushes[] = {
      {{3, 5}, {0.2f, -0.1f}, {-1, 0.5f}, 0.7f},
      {{0, 0}, {0, 0}, {0, 0}, 0},
      {{inf, 1}, {0.2f, 0}, {2, -3}, -0.4f},
      {{1, 1}, {nan, 0}, {2, 3}, 0.1f},
      {{1, -2}, {0.3f, 0.3f}, {nan, 3}, 1.5f},
      {{1, -2}, {0.3f, 0.3f}, {1, 3}, inf},
  };
  // Each way starts from an empty world (made afresh for the first body) and steps alike.
  PhysicsWorld& world = app.Get<PhysicsWorld>();
  // Drops a new ball, pushes it before each of five steps in one of the two ways and returns its
  // final position, velocity and spin.
  auto run = [&](const Push& p, bool together) {
    GameObject* ball = MakeCircle(scene, "Ball", {0.5f, 2}, 0.4f);
    auto* body = ball->GetComponent<Rigidbody2D>();
    for (int step = 0; step < 5; ++step) {
      // Worked out anew each step because the ball moves. In row 0 the first point is (0.5 + 0.2,
      // 2 - 0.1) = (0.7, 1.9).
      const Vec2 point = body->position() + p.point;
      if (together) {
        body->AddForces(p.atPoint, point, p.force, p.torque);
      } else {
        body->AddForceAtPosition(p.atPoint, point);
        body->AddForce(p.force);
        body->AddTorque(p.torque);
      }
      // Stepped by hand so that each push meets exactly one step; a frame need not hold just one.
      world.FixedStep(0.02f);
    }
    const std::array<float, 5> seen = {body->position().x, body->position().y, body->velocity().x,
                                       body->velocity().y, body->angularVelocity()};
    GameObject::Destroy(ball);
    // The frame lets the removal go through before the next ball is put in the same place, where
    // the two would collide.
    app.RunFrames(1);
    return seen;
  };
  int row = 0;
  for (const Push& p : pushes) {
    const std::array<float, 5> together = run(p, true);
    const std::array<float, 5> apart = run(p, false);
    for (std::size_t i = 0; i < together.size(); ++i) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(together[i]), std::bit_cast<std::uint32_t>(apart[i]))
          << "row " << row << ", value " << i;
    }
    ++row;
  }
  // The pushes did something: the first row moved the ball off its straight fall.
  EXPECT_NE(run(pushes[0], true)[0], 0.5f);
}

}  // namespace
}  // namespace mt
