/*
 * Checks that physics notices a transform changed by code after the world has come to rest. The
 * parameterised test builds a chain of parents with a ball at its end, waits until the body
 * sleeps, lets a case change one transform and then compares the body with where the object now
 * stands. The cases change the ball itself, a parent near or far above it, or its parentage. A
 * separate test does the same for a collider that has no body.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics/BoxCollider2D.h"
#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::MakeCircle;

// A ball at the end of a chain of parents, off their origins, left without gravity until
// its body sleeps; then code changes a transform somewhere on the chain.
struct MoveCase {
  // Also used as the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  int parents;  // chain length above the ball
  std::function<void(GameObject& ball, std::vector<GameObject*>& chain, Scene& scene)> move;
};

// GoogleTest finds this by argument lookup and prints the name in failures instead of the raw
// bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class SleepingBodyMovedByCodeTest : public ::testing::TestWithParam<MoveCase> {
 protected:
  Application app;
  Scene& scene = app.scenes().persistentScene();
};

// Wherever the change is made, the body wakes and stands where its object now stands.
TEST_P(SleepingBodyMovedByCodeTest, TheBodyWakesAndFollows) {
  const MoveCase& c = GetParam();
  app.Get<PhysicsWorld>().SetGravity({0, 0});
  std::vector<GameObject*> chain;
  GameObject* parent = nullptr;
  for (int i = 0; i < c.parents; ++i) {
    // The first link stands at the scene root and each later one under the link before, so
    // chain[0] is the top.
    parent = parent ? parent->CreateChild("Link") : scene.CreateObject("Link");
    parent->transform().localPosition = {0.5f, 0.25f, 0};
    chain.push_back(parent);
  }
  // The position is a world position: the ball starts at (1, 2) however long the chain is.
  GameObject* ball = MakeCircle(scene, "Ball", {1, 2}, 0.5f, parent);
  auto* body = ball->GetComponent<Rigidbody2D>();
  app.RunSeconds(1.5);
  ASSERT_FALSE(body->IsAwake());
  app.RunSeconds(0.2);  // several steps asleep: the place has been looked at and noted

  c.move(*ball, chain, scene);
  // Read before any frame runs, so it comes from the changed transforms alone and not from the
  // physics result under test.
  const Vec3 expected = ball->transform().position();
  const float expectedRotation = ball->transform().rotation();
  // Guards the case itself: if neither position nor rotation differed from the body's, the checks
  // below would prove nothing about following.
  ASSERT_FALSE(Vec3::NearlyEqual(Vec3(body->position()), Vec3(expected.x, expected.y, 0)) &&
               std::abs(body->rotation() - expectedRotation) < 1e-3f)
      << "the case moves the object";
  app.RunFrames(2);
  EXPECT_TRUE(body->IsAwake());
  EXPECT_NEAR(body->position().x, expected.x, 1e-4f);
  EXPECT_NEAR(body->position().y, expected.y, 1e-4f);
  EXPECT_NEAR(body->rotation(), expectedRotation, 1e-3f);
}

// ParentScale moves the ball without touching its own transform: with the link at (0.5, 0.25) and
// the ball at local (0.5, 1.75), doubling the scale takes it from (1, 2) to (1.5, 3.75).
INSTANTIATE_TEST_SUITE_P(
    Cases, SleepingBodyMovedByCodeTest,
    ::testing::Values(
        MoveCase{"OwnPosition", 0, [](GameObject& ball, auto&, Scene&) { ball.transform().SetPosition({3, -1, 0}); }},
        MoveCase{"OwnRotation", 1, [](GameObject& ball, auto&, Scene&) { ball.transform().localRotation = 30; }},
        MoveCase{"ParentPosition", 1, [](GameObject&, auto& chain, Scene&) { chain[0]->transform().localPosition.x += 2; }},
        MoveCase{"GrandparentPosition", 2,
                 [](GameObject&, auto& chain, Scene&) { chain[0]->transform().localPosition.y -= 1; }},
        MoveCase{"ParentRotation", 1, [](GameObject&, auto& chain, Scene&) { chain[0]->transform().localRotation = 90; }},
        MoveCase{"ParentScale", 1, [](GameObject&, auto& chain, Scene&) { chain[0]->transform().localScale = {2, 2, 1}; }},
        MoveCase{"Reparented", 1,
                 [](GameObject& ball, auto&, Scene& scene) {
                   GameObject* other = scene.CreateObject("Other");
                   other->transform().localPosition = {-2, -2, 0};
                   ball.SetParent(other, false);
                 }},
        MoveCase{"TopOfADeepChain", 6,
                 [](GameObject&, auto& chain, Scene&) { chain[0]->transform().localPosition.x -= 1.5f; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StaticColliderMovedByCodeTest, AColliderWithoutABodyFollowsItsObjectLongAfterItWasMade) {
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* wall = scene.CreateObject("Wall");
  wall->AddComponent<BoxCollider2D>()->size = {1, 4};
  app.RunSeconds(1);
  // Shows the collider had settled at its first place before the move, so the later value must
  // come from following the object.
  ASSERT_NEAR(wall->GetComponent<BoxCollider2D>()->bounds().center().x, 0.0f, 1e-4f);
  wall->transform().localPosition.x = 2.5f;
  app.RunFrames(2);
  EXPECT_NEAR(wall->GetComponent<BoxCollider2D>()->bounds().center().x, 2.5f, 1e-4f);
}

}  // namespace
}  // namespace mt
