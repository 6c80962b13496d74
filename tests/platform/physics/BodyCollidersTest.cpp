/*
 * Compares PhysicsWorld::BodyColliders with OverlapArea on a scene full of unusual colliders.
 * SetUp builds the scene, OnBodies gives the full set expected, and Check runs both functions on
 * one box and returns the differences as text. BodyColliders fills a list and returns a count: the
 * first that many entries are the sure ones. The tests call Check before any step, after each step
 * while things move, and right after bodies are added, switched on or destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "physics/BoxCollider2D.h"
#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

using test::kFloorY;
using test::MakeCircle;
using test::MakeContainer;

// BodyColliders stands in for a query of the water's box: of the colliders on bodies it
// must list exactly those a query can find, and those it calls sure must be found by a
// query of that box. Checked on every kind of odd collider, at rest and in motion.
class BodyCollidersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeContainer(scene);
    root = MakeCircle(scene, "Root", {0, -2}, 0.4f);
    // Grouped hangs under a parent that is moved, turned and scaled, so its world place and size
    // differ from its local ones.
    GameObject* group = scene.CreateObject("Group");
    group->transform().localPosition = {0.5f, 1, 0};
    group->transform().localRotation = 30;
    group->transform().localScale = {1.5f, 1.5f, 1};
    MakeCircle(scene, "Grouped", {-1, -1}, 0.3f, group);
    MakeCircle(scene, "Trigger", {1, -2}, 0.3f)->GetComponent<CircleCollider2D>()->isTrigger = true;
    // Post has a collider and no body, so it must stay out of the list.
    GameObject* post = scene.CreateObject("Post");
    post->transform().SetPosition({3, -3, 0});
    post->AddComponent<BoxCollider2D>()->size = {0.5f, 2};
    GameObject* kinematic = MakeCircle(scene, "Kinematic", {-3, -1}, 0.3f);
    kinematic->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    // Held, Inactive and ColliderOff start switched off in three different ways and are kept in
    // members, so that a test can switch them on later.
    held = MakeCircle(scene, "Held", {-2, 2}, 0.3f);
    held->GetComponent<Rigidbody2D>()->SetSimulated(false);
    inactive = MakeCircle(scene, "Inactive", {2, -1}, 0.3f);
    inactive->SetActive(false);
    colliderOff = MakeCircle(scene, "ColliderOff", {-2, -1}, 0.3f);
    colliderOff->GetComponent<CircleCollider2D>()->SetEnabled(false);
    MakeCircle(scene, "BodyOff", {-1, 0.5f}, 0.3f)->GetComponent<Rigidbody2D>()->SetEnabled(false);
    GameObject* crate = scene.CreateObject("Crate");
    crate->transform().SetPosition({2, -2.5f, 0});
    crate->AddComponent<Rigidbody2D>();
    crate->AddComponent<BoxCollider2D>()->size = {0.6f, 0.4f};
    chain = scene.CreateObject("Chain");
    chain->transform().SetPosition({-2, -3, 0});
    chain->AddComponent<Rigidbody2D>();
    // Three points make two segments, so this one collider has several shapes;
    // APieceWellInsideTheBoxIsSure relies on that.
    chain->AddComponent<EdgeCollider2D>()->points = {{-0.3f, 0}, {0, 0.2f}, {0.3f, 0}};
    // Two colliders on one body: each has to be listed by itself.
    GameObject* both = MakeCircle(scene, "Double", {-0.5f, -3}, 0.3f);
    both->AddComponent<BoxCollider2D>()->size = {0.8f, 0.2f};
    // Created inactive so that the infinite radius is in place before the collider first goes into
    // the world.
    GameObject* broken = scene.CreateObject("Broken", false);
    broken->AddComponent<Rigidbody2D>();
    broken->AddComponent<CircleCollider2D>()->radius = std::numeric_limits<float>::infinity();
    broken->SetActive(true);
    GameObject* rider = MakeCircle(scene, "Rider", {1.5f, 0}, 0.3f);
    // Child has a collider but no body of its own; its parent Rider has one.
    GameObject* child = rider->CreateChild("Child");
    child->transform().localPosition = {0, 0.5f, 0};
    child->AddComponent<CircleCollider2D>()->radius = 0.2f;
    // Its centre starts one radius above the floor, so it rests from the start while others still
    // fall.
    MakeCircle(scene, "Sleeper", {3.5f, kFloorY + 0.3f}, 0.3f);
  }

  // Every collider a query of an endless box finds that rides on a body.
  std::set<Collider2D*> OnBodies() const {
    // Taken from the query itself, so colliders that a query can't find, such as those switched
    // off, are not expected either.
    std::set<Collider2D*> all;
    const float far = 1e6f;
    for (Collider2D* c : world.OverlapArea({-far, -far}, {far, far})) {
      if (c->attachedRigidbody()) all.insert(c);
    }
    return all;
  }

  // The failures of BodyColliders against the query for one box, as text (empty: none).
  std::string Check(Vec2 min, Vec2 max) const {
    std::vector<Collider2D*> found;
    const std::size_t sure = world.BodyColliders(min, max, found);
    std::string failures;
    const std::set<Collider2D*> listed(found.begin(), found.end());
    // The set drops repeats, so a smaller set means that some collider was listed more than once.
    if (listed.size() != found.size()) failures += " listed twice;";
    // The box doesn't narrow the list: even for a box far away, all colliders on bodies must be
    // there. The box decides just which of them are sure.
    if (listed != OnBodies()) failures += " not the colliders on bodies;";
    if (sure > found.size()) failures += " more sure than listed;";
    const std::vector<Collider2D*> queried = world.OverlapArea(min, max);
    // The bound keeps the loop inside the list when the count is too large, which was noted above.
    // The check goes one way: a collider that the query finds but that isn't called sure is no
    // failure.
    for (std::size_t i = 0; i < std::min(sure, found.size()); ++i) {
      if (std::find(queried.begin(), queried.end(), found[i]) == queried.end()) {
        failures += " " + found[i]->gameObject().name + " sure but not found;";
      }
    }
    return failures;
  }

  Application app;
  Scene& scene = app.scenes().persistentScene();
  PhysicsWorld& world = app.Get<PhysicsWorld>();
  GameObject* root = nullptr;
  GameObject* held = nullptr;
  GameObject* inactive = nullptr;
  GameObject* colliderOff = nullptr;
  GameObject* chain = nullptr;
};

struct Box {
  const char* name;
  Vec2 min;
  Vec2 max;
};

const float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::numeric_limits<float>::quiet_NaN();
// The sliver begins at x = 0.4, exactly where Root's circle (centre 0, radius 0.4) ends, so
// rounding matters most there. The reversed, endless and NaN boxes go to both functions unchanged,
// and the two must still agree.
const Box kBoxes[] = {
    {"the water", {-4.2f, -4}, {4.2f, 0}},
    {"the upper half", {-4.2f, -1}, {4.2f, 8}},
    {"a sliver at the root piece's side", {0.4f, -2.1f}, {0.41f, -1.9f}},
    {"corners given the other way round", {4.2f, 0}, {-4.2f, -4}},
    {"a point", {0, -2}, {0, -2}},
    {"far away", {100, 100}, {101, 101}},
    {"endless", {-kInf, -kInf}, {kInf, kInf}},
    {"not a number", {kNaN, -4}, {4.2f, kNaN}},
};

TEST_F(BodyCollidersTest, ListsWhatAQueryCanFindAndOnlySureOnesFirst) {
  for (const Box& box : kBoxes) EXPECT_EQ(Check(box.min, box.max), "") << "before a step, " << box.name;
  // While the pieces fall, settle and sleep, where the water looks: right after each step.
  int steps = 0;
  std::string failures;
  ListenerHandle handle = world.afterStep().AddListener([&](float) {
    ++steps;
    for (const Box& box : kBoxes) {
      const std::string f = Check(box.min, box.max);
      // Capped, since one fault could repeat for each box after each step and flood the output.
      if (!f.empty() && failures.size() < 2000) failures += std::string(box.name) + ":" + f + "\n";
    }
  });
  app.RunSeconds(3);
  // The listener refers to locals of this test, so it must not outlive them.
  world.afterStep().RemoveListener(handle);
  // Without this, a listener that never ran would leave failures empty and the test would pass.
  EXPECT_GT(steps, 100);
  EXPECT_EQ(failures, "");
}

TEST_F(BodyCollidersTest, AddedAndRemovedBodiesCountAtOnce) {
  app.RunSeconds(0.5);
  GameObject* fresh = MakeCircle(scene, "Fresh", {0.5f, -1}, 0.3f);
  // No step or frame lies between adding the body and this check, so the new collider must count
  // at once.
  EXPECT_EQ(Check({-4.2f, -4}, {4.2f, 0}), "");
  EXPECT_TRUE(OnBodies().count(fresh->GetComponent<CircleCollider2D>()));
  GameObject::Destroy(root);
  // Lets the destruction take effect before the lists are compared; root must not be used from
  // here on.
  app.RunFrames(1);
  EXPECT_EQ(Check({-4.2f, -4}, {4.2f, 0}), "");
  inactive->SetActive(true);
  held->GetComponent<Rigidbody2D>()->SetSimulated(true);
  colliderOff->GetComponent<CircleCollider2D>()->SetEnabled(true);
  EXPECT_EQ(Check({-4.2f, -4}, {4.2f, 0}), "");
}

TEST_F(BodyCollidersTest, APieceWellInsideTheBoxIsSure) {
  // Being sure is what spares the water its query: a piece in the middle of the box must be.
  app.RunSeconds(0.2);
  std::vector<Collider2D*> found;
  const std::size_t sure = world.BodyColliders({-4.2f, -4}, {4.2f, 0}, found);
  const auto at = std::find(found.begin(), found.end(), root->GetComponent<CircleCollider2D>());
  ASSERT_NE(at, found.end());
  // The position in the list is what counts: with sure = 3, the entries 0, 1 and 2 are sure and
  // entry 3 is not.
  EXPECT_LT(static_cast<std::size_t>(at - found.begin()), sure);
  // A collider of several shapes is listed but never sure.
  const auto chainAt = std::find(found.begin(), found.end(), chain->GetComponent<EdgeCollider2D>());
  ASSERT_NE(chainAt, found.end());
  EXPECT_GE(static_cast<std::size_t>(chainAt - found.begin()), sure);
}

}  // namespace
}  // namespace mt
