/*
 * Checks when a touching pair whose bodies sleep goes on receiving collision stays. A listener can
 * report a state through CollisionStayState; while the states hold still and nothing else changes,
 * a resting pair falls silent. The fixture brings two circles to rest in contact, and the tests
 * then count stays before and after a change. They cover changes that bring the stays back,
 * listeners that keep the pair from settling, and pairs that lose a collider, an object or a
 * listener.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::MakeCircle;

// Counts its collision stays and sums up what they depend on in `state`.
class SettledProbe : public Component {
 public:
  std::uint64_t state = 0;
  int stays = 0;
  void OnCollisionStay2D(const Collision2D&) override { ++stays; }
  // This is the promise the tests speak of: as long as the value stays the same, another stay
  // would do nothing new and may be left out.
  std::uint64_t CollisionStayState() const override { return state; }
};

// Two circles just touching without gravity, left until both bodies sleep.
class StaysAtRestTest : public ::testing::Test {
 public:
  // The members are public because the functions in ChangeCase reach them from outside the
  // fixture.
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* left = nullptr;
  GameObject* right = nullptr;
  SettledProbe* leftProbe = nullptr;
  SettledProbe* rightProbe = nullptr;

  void SetUp() override {
    app.Get<PhysicsWorld>().SetGravity({0, 0});
    // The centres are 0.998 apart and the radii add up to 1, so the circles overlap by 0.002:
    // enough to touch, little enough to come to rest that way.
    left = MakeCircle(scene, "Left", {-0.499f, 0});
    right = MakeCircle(scene, "Right", {0.499f, 0});
    leftProbe = left->AddComponent<SettledProbe>();
    rightProbe = right->AddComponent<SettledProbe>();
    // Long enough for both bodies to fall asleep; the tests assert this where they rest on it.
    app.RunSeconds(2);
  }
  bool Touching() {
    return app.Get<PhysicsWorld>().IsTouching(*left->GetComponent<CircleCollider2D>(),
                                              *right->GetComponent<CircleCollider2D>());
  }
  std::int64_t Steps() { return app.Get<PhysicsWorld>().stepCount(); }
  bool Asleep() {
    return !left->GetComponent<Rigidbody2D>()->IsAwake() && !right->GetComponent<Rigidbody2D>()->IsAwake();
  }
};

TEST_F(StaysAtRestTest, APairAtRestWithAPromiseIsNotToldAgainUntilSomethingChanges) {
  ASSERT_TRUE(Touching());
  ASSERT_TRUE(Asleep());
  const int heard = leftProbe->stays;
  EXPECT_GT(heard, 0);
  app.RunSeconds(0.5);
  EXPECT_EQ(leftProbe->stays, heard);
  // The right side is held against the left side's count: both were told equally often before the
  // pair fell silent.
  EXPECT_EQ(rightProbe->stays, heard);
}

struct ChangeCase {
  const char* name;
  std::function<void(StaysAtRestTest&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

// Takes WithParamInterface rather than TestWithParam, which would bring in ::testing::Test a
// second time beside the one from StaysAtRestTest.
class StaysAtRestChangeTest : public StaysAtRestTest, public ::testing::WithParamInterface<ChangeCase> {};

// Anything a stay may depend on brings the pair's stays back at the next step, to both sides.
TEST_P(StaysAtRestChangeTest, BringsTheStaysBack) {
  ASSERT_TRUE(Touching());
  ASSERT_TRUE(Asleep());
  app.RunSeconds(0.1);
  // Counted apart for each side, since a change made on one side must bring the stays back on
  // both.
  const int leftHeard = leftProbe->stays;
  const int rightHeard = rightProbe->stays;
  GetParam().change(*this);
  app.RunSeconds(0.1);
  EXPECT_GT(leftProbe->stays, leftHeard);
  EXPECT_GT(rightProbe->stays, rightHeard);
}

// The moves and sizes are kept tiny so that the pair stays in touch: MovedByCode leaves the
// centres about 0.9975 apart against radii adding up to 1. ObjectMadeElsewhere has nothing to do
// with the pair, yet it too must bring the stays back.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaysAtRestChangeTest,
    ::testing::Values(
        ChangeCase{"OwnStateChanged", [](StaysAtRestTest& t) { t.leftProbe->state = 7; }},
        ChangeCase{"OtherStateChanged", [](StaysAtRestTest& t) { t.rightProbe->state = 7; }},
        ChangeCase{"BodyWokenUp", [](StaysAtRestTest& t) { t.right->GetComponent<Rigidbody2D>()->WakeUp(); }},
        ChangeCase{"MovedByCode",
                   [](StaysAtRestTest& t) { t.left->transform().SetPosition({-0.4985f, 0, 0}); }},
        ChangeCase{"ColliderResized", [](StaysAtRestTest& t) { t.right->GetComponent<CircleCollider2D>()->radius = 0.501f; }},
        ChangeCase{"ComponentAdded", [](StaysAtRestTest& t) { t.left->AddComponent<test::PhysicsProbe>(); }},
        ChangeCase{"ObjectMadeElsewhere", [](StaysAtRestTest& t) { t.scene.CreateObject("Elsewhere"); }},
        ChangeCase{"ComponentSwitchedOffAndOn",
                   [](StaysAtRestTest& t) {
                     // Both calls happen between steps, so the listener looks the same before and
                     // after; the switching itself has to count as a change.
                     t.rightProbe->SetEnabled(false);
                     t.rightProbe->SetEnabled(true);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaysAtRestTest, AStayThatChangesItsStateIsHeardAgainNextStep) {
  // A stay that acts (here: counts itself into its state) is told every step, at rest or not.
  class Counting : public SettledProbe {
   public:
    // Each stay raises the count and with it the state: 1, 2, 3 and so on. The state is thus
    // different after every stay, and the pair cannot settle.
    void OnCollisionStay2D(const Collision2D&) override { state = static_cast<std::uint64_t>(++stays); }
  };
  auto* counting = left->AddComponent<Counting>();
  // Leaves the counting listener as the one that hears the left side.
  leftProbe->SetEnabled(false);
  app.RunSeconds(0.2);
  ASSERT_TRUE(Asleep());
  const int heard = counting->stays;
  const std::int64_t stepsBefore = Steps();
  app.RunSeconds(0.2);
  // Measured in steps rather than seconds, so the check demands exactly one stay per step while
  // both bodies sleep.
  EXPECT_EQ(counting->stays, heard + static_cast<int>(Steps() - stepsBefore));
}

TEST_F(StaysAtRestTest, WithoutAPromiseAPairAtRestIsToldEveryStep) {
  // PhysicsProbe does not override CollisionStayState, so it gives no promise, and one such
  // listener is enough to keep the whole pair being told.
  auto* plain = left->AddComponent<test::PhysicsProbe>();
  app.RunSeconds(0.2);
  ASSERT_TRUE(Asleep());
  const std::size_t heard = plain->collisionStays.size();
  const int promised = rightProbe->stays;
  const std::int64_t stepsBefore = Steps();
  app.RunSeconds(0.2);
  const std::int64_t steps = Steps() - stepsBefore;
  // With no steps taken, the equalities below would hold without showing anything.
  EXPECT_GT(steps, 0);
  EXPECT_EQ(plain->collisionStays.size(), heard + static_cast<std::size_t>(steps));
  // The other side is told too: the pair goes on being told as a whole.
  EXPECT_EQ(rightProbe->stays, promised + static_cast<int>(steps));
}

TEST_F(StaysAtRestTest, ASettledPairEndsAsUsualWhenAColliderGoesOff) {
  app.RunSeconds(0.2);
  right->GetComponent<CircleCollider2D>()->SetEnabled(false);
  // Read after the switch but before the next step, so even one late stay would be noticed.
  const int heard = leftProbe->stays;
  app.RunSeconds(0.2);
  EXPECT_FALSE(Touching());
  EXPECT_EQ(leftProbe->stays, heard);
  right->GetComponent<CircleCollider2D>()->SetEnabled(true);
  app.RunSeconds(0.2);
  EXPECT_TRUE(Touching());
  EXPECT_GT(leftProbe->stays, heard) << "a new contact is told afresh";
}

TEST_F(StaysAtRestTest, AStaticBodyMovedByCodeBringsTheStaysBack) {
  // A static body never wakes, moved or not: the move alone must count.
  right->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  // Gives the pair time to settle again after the change of body type.
  app.RunSeconds(1);
  ASSERT_TRUE(Touching());
  const int heard = leftProbe->stays;
  app.RunSeconds(0.2);
  // Without this, stays that had never stopped would pass for stays brought back by the move.
  ASSERT_EQ(leftProbe->stays, heard) << "settled";
  right->transform().SetPosition({0.4985f, 0, 0});
  app.RunFrames(2);
  EXPECT_GT(leftProbe->stays, heard);
  // A static body is not pushed by the contact, so it stands exactly where the code put it.
  EXPECT_NEAR(right->GetComponent<Rigidbody2D>()->position().x, 0.4985f, 1e-5f);
}

TEST_F(StaysAtRestTest, ASettledPairWhoseObjectIsDestroyedEndsWithIt) {
  app.RunSeconds(0.2);
  GameObject::Destroy(right);
  // The removal goes through in this frame; `right` and its components must not be used
  // afterwards.
  app.RunFrames(1);
  const int heard = leftProbe->stays;
  app.RunSeconds(0.2);
  EXPECT_EQ(leftProbe->stays, heard);
  // The scene has no container, so the left circle is the one body remaining.
  EXPECT_EQ(app.Get<PhysicsWorld>().simulatedBodyCount(), 1);
}

TEST_F(StaysAtRestTest, ASettledPairWhoseListenerIsDestroyedGoesOnWithoutIt) {
  app.RunSeconds(0.2);
  // Destroys the component alone: the object, its body and its collider stay, and so does the
  // contact.
  GameObject::Destroy(rightProbe);
  app.RunFrames(1);
  const int heard = leftProbe->stays;
  app.RunSeconds(0.2);
  EXPECT_TRUE(Touching());
  EXPECT_GT(leftProbe->stays, heard) << "told again once the listeners changed";
  // A new base count: after the change of listeners the pair is told again, and the remaining
  // promise then silences it once more.
  const int settled = leftProbe->stays;
  app.RunSeconds(0.2);
  EXPECT_EQ(leftProbe->stays, settled) << "and settled again";
}

}  // namespace
}  // namespace mt
