/*
 * Runs Water2D inside a real physics scene and checks which colliders it counts as being in the
 * water, when it reports them entering or leaving, and how its surface moves. The fixture builds a
 * container with water and records each contact event in a list. Tests then place or change
 * pieces, run the application for some frames and compare that list with Contains() and
 * ContainedCount(). Physics steps do the work, so a change made by a test shows only after the
 * application has run.
 */
#include "services/Water2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "physics/BoxCollider2D.h"
#include "platform/physics/PhysicsTestScene.h"
#include "services/WaterSystem.h"

namespace mt {
namespace {

using test::kFloorY;
using test::MakeCircle;
using test::MakeContainer;

struct Heard {
  Water2D* water;
  Collider2D* collider;
  bool entered;
};

// The game's container: walls, a floor at -4 and water up to y = 0.
class Water2DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeContainer(scene);
    GameObject* object = scene.CreateObject("Water");
    // The object's position is the middle of the water: with the floor at -4 it sits at -2, and a
    // height of 4 reaches from -4 up to 0.
    object->transform().SetPosition({0, kFloorY + 2, 0});
    water = object->AddComponent<Water2D>();
    water->height = 4;
    // The event is static, not a member of this water, so the listener hears every Water2D. It is
    // not removed here because each Application starts with an empty listener list.
    handle = Water2D::contactEvent().AddListener(
        [this](Water2D& w, Collider2D& c, bool entered) { heard.push_back({&w, &c, entered}); });
  }

  // Declared before scene, whose reference is taken from it.
  Application app;
  Scene& scene = app.scenes().persistentScene();
  Water2D* water = nullptr;
  ListenerHandle handle;
  std::vector<Heard> heard;
};

TEST_F(Water2DTest, DroppedPieceRaisesTheContactEventOnceOnEntry) {
  // A trigger under water and the container's floor never count: only bodies do.
  GameObject* marker = scene.CreateObject("Marker");
  // Well inside the water, so only its being a trigger without a body keeps it out of the list.
  marker->transform().SetPosition({2, -2, 0});
  marker->AddComponent<BoxCollider2D>()->isTrigger = true;
  // The circle's lowest point starts at 3 - 0.4 = 2.6, so it has a real fall before it touches the
  // water.
  GameObject* piece = MakeCircle(scene, "Piece", {0, 3}, 0.4f);
  app.RunSeconds(0.5);
  EXPECT_TRUE(heard.empty());  // still falling through the air
  app.RunSeconds(5.5);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].water, water);
  EXPECT_EQ(heard[0].collider, piece->GetComponent<CircleCollider2D>());
  EXPECT_TRUE(heard[0].entered);
  EXPECT_TRUE(water->Contains(*piece->GetComponent<CircleCollider2D>()));
}

TEST_F(Water2DTest, PieceSlowsInTheWaterAndSettlesOnTheFloor) {
  GameObject* piece = MakeCircle(scene, "Piece", {0.5f, 3}, 0.4f);
  auto* body = piece->GetComponent<Rigidbody2D>();
  float entrySpeed = 0;
  float impactSpeed = 0;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    // Height and speed are read together before the frame runs, so both describe the same moment.
    float y = piece->transform().position().y;
    float speed = -body->velocity().y;
    // With a radius of 0.4 the circle touches the surface at y = 0 once its centre is down to 0.4.
    if (y > 0.4f) entrySpeed = speed;                    // last speed above the water
    // The centre rests at floor + 0.4, so the extra 0.05 stops the sampling just before the floor
    // takes the speed away.
    if (y > kFloorY + 0.45f) impactSpeed = speed;        // last speed before touching the floor
    app.RunFrame();
  }
  EXPECT_GT(entrySpeed, 6.0f);
  EXPECT_LT(impactSpeed, 0.5f * entrySpeed);  // gentle: well below the speed it came in with
  EXPECT_GT(impactSpeed, 0.3f);               // but it does sink, it does not float
  EXPECT_NEAR(piece->transform().position().y, kFloorY + 0.4f, 0.02f);
  EXPECT_LT(body->velocity().Length(), 0.01f);
}

TEST_F(Water2DTest, PieceSettlesOnOthersUnderWater) {
  // Two pieces side by side on the floor; a third comes to rest in the notch between them.
  MakeCircle(scene, "Left", {-0.5f, kFloorY + 0.5f}, 0.5f);
  MakeCircle(scene, "Right", {0.5f, kFloorY + 0.5f}, 0.5f);
  GameObject* upper = MakeCircle(scene, "Upper", {0, 2}, 0.5f);
  app.RunSeconds(8);
  // The centres of touching circles are 0.5 + 0.5 = 1 apart and the upper one sits 0.5 to the side
  // of each lower one, so it is sqrt(1 - 0.25) = 0.866 above them. That puts it at about -2.63.
  EXPECT_NEAR(upper->transform().position().y, kFloorY + 0.5f + std::sqrt(0.75f), 0.03f);
  EXPECT_LT(upper->GetComponent<Rigidbody2D>()->velocity().Length(), 0.02f);
}

TEST_F(Water2DTest, LeavingTheWaterRaisesTheEventWithFalse) {
  GameObject* piece = MakeCircle(scene, "Piece", {0, -2}, 0.4f);
  // The piece was created under water, and that counts as an entry too, so the list already has
  // one event before the lift.
  app.RunSeconds(0.1);
  ASSERT_EQ(heard.size(), 1u);
  piece->transform().SetPosition({0, 5, 0});  // lifted out by code
  // Kept short so the piece is still in the air when the list is checked; a longer run would let
  // it fall back and add an entry.
  app.RunSeconds(0.1);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FALSE(heard[1].entered);
  EXPECT_EQ(water->ContainedCount(), 0);
}

TEST_F(Water2DTest, HeldPieceIsNotInTheWaterUntilSimulated) {
  GameObject* piece = MakeCircle(scene, "Piece", {0, -2}, 0.4f);
  piece->GetComponent<Rigidbody2D>()->SetSimulated(false);
  app.RunSeconds(0.5);
  EXPECT_TRUE(heard.empty());
  // The piece has not moved: being simulated again is enough to make it enter.
  piece->GetComponent<Rigidbody2D>()->SetSimulated(true);
  app.RunSeconds(0.1);
  EXPECT_EQ(heard.size(), 1u);
}

TEST_F(Water2DTest, RemovedListenersHearNothingAndOthersStillDo) {
  int second = 0;
  ListenerHandle other = Water2D::contactEvent().AddListener([&](Water2D&, Collider2D&, bool) { ++second; });
  Water2D::contactEvent().RemoveListener(handle);
  MakeCircle(scene, "A", {-1, -2}, 0.4f);
  app.RunSeconds(0.1);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(second, 1);
  Water2D::contactEvent().RemoveListener(other);
  // A new piece is needed to raise another event, since the first is already in the water and does
  // not enter twice.
  MakeCircle(scene, "B", {1, -2}, 0.4f);
  app.RunSeconds(0.1);
  EXPECT_EQ(second, 1);
}

TEST(Water2DEvent, EachApplicationStartsWithoutListeners) {
  {
    Application first;
    // Nobody removes this listener, so the zero below must come from the change of application.
    // The inner block ends the first one before the second is created.
    Water2D::contactEvent().AddListener([](Water2D&, Collider2D&, bool) {});
    EXPECT_EQ(Water2D::contactEvent().ListenerCount(), 1u);
  }
  Application second;
  EXPECT_EQ(Water2D::contactEvent().ListenerCount(), 0u);
}

// A pile asleep in the water is not looked at again until something changes: every kind of
// change must still be heard, in the step it happens.
TEST_F(Water2DTest, ASleepingPileStaysInTheWaterAndEveryChangeIsStillHeard) {
  GameObject* left = MakeCircle(scene, "Left", {-1.5f, -3}, 0.4f);
  GameObject* middle = MakeCircle(scene, "Middle", {0, -3}, 0.4f);
  GameObject* right = MakeCircle(scene, "Right", {1.5f, -3}, 0.4f);
  app.RunSeconds(8);
  // Without this the steps below could pass merely because the bodies were still awake and being
  // looked at anyway.
  ASSERT_EQ(app.Get<PhysicsWorld>().awakeBodyCount(), 0);
  ASSERT_EQ(heard.size(), 3u);
  heard.clear();
  auto colliderOf = [](GameObject* object) { return object->GetComponent<CircleCollider2D>(); };
  const Vec3 home = water->transform().position();

  struct Step {
    const char* change;
    std::function<void()> make;
    // Compared by position, so the order in which several pieces are reported matters as well.
    std::vector<std::pair<GameObject*, bool>> expected;  // who is heard, entering or leaving
    std::vector<GameObject*> inside;
  };
  // The steps build on each other and cannot be reordered. For example, after the left piece is
  // switched off, moving the water away reports only middle and right, and bringing it back
  // reports the same two. The lifted piece falls in again during its own step, which is why the
  // last step finds all three inside.
  const Step steps[] = {
      {"nothing, for a while", [] {}, {}, {left, middle, right}},
      {"a piece switched off", [&] { left->SetActive(false); }, {{left, false}}, {middle, right}},
      {"the water moved away", [&] { water->transform().SetPosition({20, home.y, 0}); },
       {{middle, false}, {right, false}}, {}},
      {"the water back", [&] { water->transform().SetPosition(home); }, {{middle, true}, {right, true}},
       {middle, right}},
      {"a sleeping piece lifted out by code", [&] { right->transform().SetPosition({1.5f, 6, 0}); },
       {{right, false}}, {middle}},
      {"a piece switched back on (the lifted one has fallen back in)", [&] { left->SetActive(true); },
       {{left, true}}, {left, middle, right}},
  };
  // The list is empty at the start of each round, so whatever is heard belongs to this step alone.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    app.RunFrames(3);  // at least one physics step
    ASSERT_EQ(heard.size(), step.expected.size());
    for (std::size_t i = 0; i < heard.size(); ++i) {
      EXPECT_EQ(heard[i].collider, colliderOf(step.expected[i].first));
      EXPECT_EQ(heard[i].entered, step.expected[i].second);
    }
    EXPECT_EQ(water->ContainedCount(), static_cast<int>(step.inside.size()));
    for (GameObject* piece : step.inside) EXPECT_TRUE(water->Contains(*colliderOf(piece)));
    heard.clear();
    app.RunSeconds(3);  // nothing more is heard meanwhile but the lifted piece falling back in
    // Only an entry of the right piece is forgiven. If it left again, or another piece was heard,
    // the check below would fail.
    std::erase_if(heard, [&](const Heard& h) { return h.collider == colliderOf(right) && h.entered; });
    EXPECT_TRUE(heard.empty());
    heard.clear();
  }
}

TEST_F(Water2DTest, SplashRipplesTheSurfaceAndItCalmsDown) {
  // 8.4 / 0.1 = 84 gaps, and a column at both ends makes 85. That puts the first and last column
  // exactly on the water's edges, 4.2 to each side of the middle.
  EXPECT_EQ(water->ColumnCount(), 85);  // 8.4 wide, a column every 0.1
  EXPECT_FLOAT_EQ(water->ColumnX(0), -4.2f);
  EXPECT_FLOAT_EQ(water->ColumnX(84), 4.2f);
  MakeCircle(scene, "Piece", {1, 3}, 0.4f);
  float most = 0;
  int farColumn = 5;  // x = -3.7, far from the splash at x = 1
  float farMost = 0;
  for (int frame = 0; frame < 60 * 2; ++frame) {
    app.RunFrame();
    most = std::max(most, water->surface().MaxAmplitude());
    // SurfaceHeight() is a height in the world, so the rest level is taken off to get the ripple
    // itself; MaxAmplitude() is already measured from rest.
    farMost = std::max(farMost, std::abs(water->SurfaceHeight(farColumn) - water->restLevel()));
  }
  EXPECT_GT(most, 0.02f);
  EXPECT_GT(farMost, 1e-4f);  // the ripple travelled
  app.RunSeconds(10);
  EXPECT_LT(water->surface().MaxAmplitude(), 1e-3f);
}

TEST_F(Water2DTest, SurfaceHeightAtFollowsTheColumns) {
  water->Splash(0, 0.05f, -2.0f);
  app.RunSeconds(0.1);
  int middle = 42;  // x = 0
  EXPECT_LT(water->SurfaceHeight(middle), water->restLevel());
  EXPECT_FLOAT_EQ(water->SurfaceHeightAt(water->ColumnX(middle)), water->SurfaceHeight(middle));
  // x = 0.05 lies halfway between column 42 at 0 and column 43 at 0.1, so the expected height is
  // the plain average of the two.
  float between = water->SurfaceHeightAt(0.05f);
  EXPECT_NEAR(between, 0.5f * (water->SurfaceHeight(42) + water->SurfaceHeight(43)), 1e-5f);
  // Beyond either edge the nearest end column answers; nothing is extrapolated.
  EXPECT_FLOAT_EQ(water->SurfaceHeightAt(-100), water->SurfaceHeight(0));
  EXPECT_FLOAT_EQ(water->SurfaceHeightAt(100), water->SurfaceHeight(84));
  std::vector<Vec2> points = water->SurfacePoints();
  ASSERT_EQ(points.size(), 85u);
  EXPECT_EQ(points[middle], Vec2(water->ColumnX(middle), water->SurfaceHeight(middle)));
}

TEST_F(Water2DTest, BoxIsLiftedByItsSubmergedPart) {
  // A box lighter than water floats with the matching fraction under the surface.
  app.Get<PhysicsWorld>().SetGravity({0, -9.81f});
  GameObject* crate = scene.CreateObject("Crate");
  crate->transform().SetPosition({-2, -1, 0});
  // Kept upright, so the share of the box under water is simply the share of its height.
  crate->AddComponent<Rigidbody2D>()->SetFreezeRotation(true);
  auto* box = crate->AddComponent<BoxCollider2D>();
  box->size = {1, 1};
  // 0.3 / 0.6 = 0.5, and a box 1 high with half of it under water has its centre exactly at the
  // rest level, as expected below.
  box->density = 0.3f;  // half the water's 0.6: floats half under
  app.RunSeconds(10);
  EXPECT_NEAR(crate->transform().position().y, water->restLevel(), 0.03f);
}

// The water finds its bodies among the colliders on bodies rather than by asking the broad
// phase about its box, unless one it finds in the water is not surely in that answer: what
// it counts must be what the broad phase's answer gives, for every kind of collider.
TEST_F(Water2DTest, CountsExactlyTheSimulatedDynamicShapesInIt) {
  app.Get<PhysicsWorld>().SetGravity({0, 0});  // everything stays where it is put
  struct Case {
    const char* name;
    // Builds the collider when called, not when the table is made, so the scene fills up in table
    // order.
    std::function<Collider2D*()> make;
    bool counted;
  };
  auto circle = [&](const char* name, Vec2 at, GameObject* parent = nullptr) {
    return MakeCircle(scene, name, at, 0.3f, parent)->GetComponent<CircleCollider2D>();
  };
  GameObject* group = scene.CreateObject("Group");
  group->transform().localPosition = {0.5f, -1, 0};
  // Turned and scaled, so the world position and size of a circle under this parent differ from
  // its local ones, and counting by local values would go wrong.
  group->transform().localRotation = 30;
  group->transform().localScale = {1.5f, 1.5f, 1};
  // Filled in by the last case and used after the world has run, to move that piece again.
  GameObject* nudged = nullptr;
  // Set while the circle of the double body is built and returned by the next case. Those two
  // cases must stay in this order, or the second would return null.
  Collider2D* doubleBox = nullptr;
  const Case cases[] = {
      {"a piece", [&] { return circle("Piece", {0, -2}); }, true},
      {"a piece in a turned, scaled group", [&] { return circle("Grouped", {-1.5f, -1.5f}, group); }, true},
      {"a piece above the water", [&] { return circle("Above", {0, 2}); }, false},
      {"a trigger on a body",
       [&] {
         Collider2D* c = circle("Trigger", {1, -2});
         c->isTrigger = true;
         return c;
       },
       false},
      {"a collider without a body",
       [&] {
         GameObject* post = scene.CreateObject("Post");
         post->transform().SetPosition({3, -3, 0});
         return static_cast<Collider2D*>(post->AddComponent<BoxCollider2D>());
       },
       false},
      {"a kinematic body",
       [&] {
         Collider2D* c = circle("Kinematic", {-3, -1});
         c->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
         return c;
       },
       false},
      {"a body held out of the simulation",
       [&] {
         Collider2D* c = circle("Held", {-2, -2});
         c->GetComponent<Rigidbody2D>()->SetSimulated(false);
         return c;
       },
       false},
      {"an inactive piece",
       [&] {
         // The whole object is off here, while the next two cases switch off only the collider or
         // only the body. Any one of them must be enough to keep the piece out.
         Collider2D* c = circle("Inactive", {2, -1});
         c->gameObject().SetActive(false);
         return c;
       },
       false},
      {"a switched-off collider",
       [&] {
         Collider2D* c = circle("ColliderOff", {-2, -1});
         c->SetEnabled(false);
         return c;
       },
       false},
      {"a switched-off body",
       [&] {
         Collider2D* c = circle("BodyOff", {-1, -3});
         c->GetComponent<Rigidbody2D>()->SetEnabled(false);
         return c;
       },
       false},
      {"a box on a body",
       [&] {
         GameObject* crate = scene.CreateObject("Crate");
         crate->transform().SetPosition({2, -2.5f, 0});
         crate->AddComponent<Rigidbody2D>();
         auto* box = crate->AddComponent<BoxCollider2D>();
         box->size = {0.6f, 0.4f};
         return static_cast<Collider2D*>(box);
       },
       true},
      {"an edge on a body",
       [&] {
         GameObject* chain = scene.CreateObject("Chain");
         chain->transform().SetPosition({-2, -3.5f, 0});
         chain->AddComponent<Rigidbody2D>();
         auto* edge = chain->AddComponent<EdgeCollider2D>();
         // An open line of points encloses no area, so it is not counted although its dynamic body
         // lies in the water.
         edge->points = {{-0.3f, 0}, {0, 0.2f}, {0.3f, 0}};
         return static_cast<Collider2D*>(edge);
       },
       false},
      {"a circle and a box on one body (the circle)",
       [&] {
         Collider2D* c = circle("Double", {-0.5f, -3});
         // Counting goes by collider and not by body, so this one body adds two to the total.
         doubleBox = c->gameObject().AddComponent<BoxCollider2D>();
         static_cast<BoxCollider2D*>(doubleBox)->size = {0.8f, 0.2f};
         return c;
       },
       true},
      {"a circle and a box on one body (the box)", [&] { return doubleBox; }, true},
      {"a circle of endless size",
       [&] {
         // Created inactive so that the endless radius is set before the collider first becomes
         // active; physics never sees it with an ordinary size.
         GameObject* broken = scene.CreateObject("Broken", false);
         broken->transform().SetPosition({1, -3, 0});
         broken->AddComponent<Rigidbody2D>();
         auto* c = broken->AddComponent<CircleCollider2D>();
         c->radius = std::numeric_limits<float>::infinity();
         broken->SetActive(true);
         return static_cast<Collider2D*>(c);
       },
       false},
      {"a circle on a child of a body",
       [&] {
         // The rider stays above the water, its child's circle reaches into it.
         GameObject* child = circle("Rider", {1.5f, 1})->gameObject().CreateChild("Child");
         // The rider's centre is at 1 and the child 1.5 lower at -0.5, so the child's circle of
         // radius 0.2 is wholly under water. It is still expected to be left out, because the body
         // is on its parent and not on its own object.
         child->transform().localPosition = {0, -1.5f, 0};
         auto* c = child->AddComponent<CircleCollider2D>();
         c->radius = 0.2f;
         return static_cast<Collider2D*>(c);
       },
       false},
      {"a piece asleep just above the surface, its object nudged into the water by code",
       [&] {
         // The lowest point is 0.00003 above the surface: outside, but so close that a tiny move
         // changes the answer.
         Collider2D* c = circle("Nudged", {-3.5f, 0.3f + 3e-5f});
         nudged = &c->gameObject();
         return c;
       },
       true},
  };
  std::vector<Collider2D*> colliders;
  // Pushed in table order, so the same index finds a collider and its expected answer below.
  for (const Case& c : cases) colliders.push_back(c.make());
  // A piece drifting far from the water keeps the world moving, so the water keeps looking.
  MakeCircle(scene, "Drifter", {-3, 6}, 0.3f)->GetComponent<Rigidbody2D>()->SetVelocity({0.2f, 0});
  app.RunSeconds(1.5);
  // The nudged piece must have fallen asleep by now, or the small move below would not test a
  // sleeping body.
  ASSERT_FALSE(nudged->GetComponent<Rigidbody2D>()->IsAwake());
  // Too little for its body to follow: the body stays out, the object is in.
  nudged->transform().SetPosition({-3.5f, 0.3f - 3e-5f, 0});
  app.RunSeconds(0.1);
  // Still asleep after the nudge: had it woken, body and object could agree again and the case
  // would show nothing.
  ASSERT_FALSE(nudged->GetComponent<Rigidbody2D>()->IsAwake());
  int counted = 0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(water->Contains(*colliders[i]), cases[i].counted) << cases[i].name;
    counted += cases[i].counted ? 1 : 0;
  }
  // The total also catches colliders that are in no case, such as the rider's own circle and the
  // drifter. Six cases are marked as counted, so exactly six may be in the water.
  EXPECT_EQ(water->ContainedCount(), counted);
}

}  // namespace
}  // namespace mt
