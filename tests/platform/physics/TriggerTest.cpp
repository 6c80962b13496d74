#include <gtest/gtest.h>

#include <functional>

#include "physics/BoxCollider2D.h"
#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::MakeCircle;
using test::PhysicsProbe;

// A "Finish" area and a piece resting inside it (gravity off, so nothing moves).
class TriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Get<PhysicsWorld>().SetGravity({0, 0});
    area = scene.CreateObject("Line");
    area->tag = "Finish";
    trigger = area->AddComponent<BoxCollider2D>();
    trigger->size = {8.4f, 1.0f};
    trigger->isTrigger = true;
    areaProbe = area->AddComponent<PhysicsProbe>();
    piece = MakeCircle(scene, "Piece", {0, 0}, 0.3f);
    piece->tag = "Dongle";
    circle = piece->GetComponent<CircleCollider2D>();
    probe = piece->AddComponent<PhysicsProbe>();
  }

 public:
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* area = nullptr;
  BoxCollider2D* trigger = nullptr;
  PhysicsProbe* areaProbe = nullptr;
  GameObject* piece = nullptr;
  CircleCollider2D* circle = nullptr;
  PhysicsProbe* probe = nullptr;
};

TEST_F(TriggerTest, StayFiresOncePerFixedStepAfterTheEnter) {
  app.RunSeconds(1);  // 50 fixed steps
  ASSERT_EQ(probe->enters.size(), 1u);
  EXPECT_EQ(probe->enters[0].collider, trigger);
  EXPECT_EQ(probe->enters[0].step, 1);
  // The step of the enter has no stay; every later step has exactly one.
  ASSERT_EQ(probe->stays.size(), 49u);
  for (std::size_t i = 0; i < probe->stays.size(); ++i) EXPECT_EQ(probe->stays[i].step, static_cast<int>(i) + 2);
  EXPECT_TRUE(probe->collisions.empty());
  EXPECT_TRUE(probe->exits.empty());
  // The area's own object hears the same, with the piece's collider.
  ASSERT_EQ(areaProbe->stays.size(), 49u);
  EXPECT_EQ(areaProbe->stays[0].collider, circle);
  EXPECT_TRUE(areaProbe->collisions.empty());
}

TEST_F(TriggerTest, TriggerDoesNotPushThePiece) {
  piece->GetComponent<Rigidbody2D>()->SetVelocity({0, 1});
  app.RunSeconds(2);
  EXPECT_NEAR(piece->transform().position().y, 2.0f, 1e-3f);
  EXPECT_EQ(probe->exits.size(), 1u);  // it left through the top
}

struct ExitCase {
  const char* name;
  std::function<void(TriggerTest&)> leave;
  bool pieceStillHears;  // the piece survives, and its own components hear the exit too
};

class TriggerExitTest : public TriggerTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(TriggerExitTest, ExitFiresOnceWhenThePieceStopsTakingPart) {
  app.RunSeconds(0.2);
  ASSERT_EQ(probe->enters.size(), 1u);
  std::size_t staysBefore = probe->stays.size();
  GetParam().leave(*this);
  // The exit is immediate, not at the next step.
  ASSERT_EQ(areaProbe->exits.size(), 1u);
  EXPECT_EQ(areaProbe->exits[0].collider, circle);
  if (GetParam().pieceStillHears) {
    ASSERT_EQ(probe->exits.size(), 1u);
    EXPECT_EQ(probe->exits[0].collider, trigger);
  }
  app.RunSeconds(0.5);
  EXPECT_EQ(areaProbe->exits.size(), 1u);
  EXPECT_EQ(areaProbe->enters.size(), 1u);
  if (GetParam().pieceStillHears) {
    EXPECT_EQ(probe->exits.size(), 1u);
    EXPECT_EQ(probe->stays.size(), staysBefore);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, TriggerExitTest,
    ::testing::Values(
        ExitCase{"ColliderSwitchedOff", [](TriggerTest& t) { t.circle->SetEnabled(false); }, true},
        ExitCase{"SimulationSwitchedOff",
                 [](TriggerTest& t) { t.piece->GetComponent<Rigidbody2D>()->SetSimulated(false); }, true},
        ExitCase{"ObjectDeactivated", [](TriggerTest& t) { t.piece->SetActive(false); }, true},
        ExitCase{"ObjectDestroyed",
                 [](TriggerTest& t) {
                   GameObject::Destroy(t.piece);
                   t.app.RunFrames(1);  // destruction happens at the end of the frame
                 },
                 false},
        ExitCase{"AreaSwitchedOff", [](TriggerTest& t) { t.trigger->SetEnabled(false); }, true}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, PieceReenteringStartsWithAnEnterAgain) {
  app.RunSeconds(0.2);
  auto* body = piece->GetComponent<Rigidbody2D>();
  body->SetSimulated(false);
  body->SetSimulated(true);
  app.RunSeconds(0.2);
  EXPECT_EQ(probe->exits.size(), 1u);
  EXPECT_EQ(probe->enters.size(), 2u);
}

TEST_F(TriggerTest, ExitOnDestroyReachesTheAreaWithTheLiveCollider) {
  // The area's listener reads the leaving collider: it must still be whole.
  class TagReader : public Component {
   public:
    std::string seen;
    void OnTriggerExit2D(Collider2D& other) override { seen = other.gameObject().tag; }
  };
  auto* reader = area->AddComponent<TagReader>();
  app.RunSeconds(0.1);
  GameObject::Destroy(piece);
  app.RunFrames(1);
  EXPECT_EQ(reader->seen, "Dongle");
}

TEST_F(TriggerTest, TurningATriggerSolidEndsTheOverlap) {
  app.RunSeconds(0.1);
  trigger->isTrigger = false;
  app.RunSeconds(0.1);
  EXPECT_EQ(probe->exits.size(), 1u);
  // The piece now overlaps a solid box and gets pushed out; that contact is a collision.
  EXPECT_EQ(probe->collisions.size(), 1u);
}

}  // namespace
}  // namespace mt
