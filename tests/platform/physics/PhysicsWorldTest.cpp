#include "physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>

#include "physics/BoxCollider2D.h"
#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::MakeCircle;
using test::MakeContainer;

// motionVersion lets the water skip its look at a world that holds still: it must stay put
// while everything sleeps and move with every kind of change that can alter a query.
TEST(PhysicsWorldMotion, StaysWhileEverythingSleepsAndMovesWithEveryChange) {
  Application app;
  Scene& scene = app.scenes().persistentScene();
  MakeContainer(scene);
  GameObject* ball = MakeCircle(scene, "Ball", {0, -3.4f}, 0.5f);
  GameObject* post = scene.CreateObject("Post");
  post->transform().SetPosition({3, -3, 0});
  post->AddComponent<BoxCollider2D>()->size = {0.5f, 2};
  auto* body = ball->GetComponent<Rigidbody2D>();
  auto* circle = ball->GetComponent<CircleCollider2D>();
  PhysicsWorld& world = app.Get<PhysicsWorld>();

  struct Step {
    const char* change;
    std::function<void()> make;
    bool moves;
  };
  const Step steps[] = {
      {"nothing", [] {}, false},
      {"a sleeping body woken", [&] { body->WakeUp(); }, true},
      {"a sleeping body moved by code", [&] { ball->transform().SetPosition({1, -3.4f, 0}); }, true},
      {"a static collider moved by code", [&] { post->transform().SetPosition({2.5f, -3, 0}); }, true},
      {"a collider resized", [&] { circle->radius = 0.45f; }, true},
      {"a collider made a trigger", [&] { post->GetComponent<BoxCollider2D>()->isTrigger = true; }, true},
      {"a body taken out of the simulation", [&] { body->SetSimulated(false); }, true},
      {"and put back", [&] { body->SetSimulated(true); }, true},
      {"a collider switched off", [&] { circle->SetEnabled(false); }, true},
      {"and on", [&] { circle->SetEnabled(true); }, true},
      {"a body made", [&] { MakeCircle(scene, "Second", {-2, -3.4f}, 0.5f); }, true},
      {"nothing again", [] {}, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    app.RunSeconds(3);  // everything falls asleep
    ASSERT_EQ(world.awakeBodyCount(), 0);
    const std::uint64_t before = world.motionVersion();
    step.make();
    app.RunFrames(3);  // at least one physics step
    EXPECT_EQ(world.motionVersion() != before, step.moves);
  }
}

}  // namespace
}  // namespace mt
