/*
 * Checks how a transform combines its local values with its parent's, and what reparenting does to
 * them. Objects are made in the persistent scene and no frame is run, so world values must be
 * right as soon as a local value or a parent changes.
 */
#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"

namespace mt {
namespace {

// The tolerance absorbs float rounding from turning and scaling.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(TransformTest, WorldPositionFollowsTheParentsPlaceTurnAndScale) {
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* parent = scene.CreateObject("parent");
  parent->transform().localPosition = {1, 2, 0};
  parent->transform().localRotation = 90;
  parent->transform().localScale = {2, 2, 1};
  GameObject* child = parent->CreateChild("child");
  child->transform().localPosition = {1, 0, 0};

  ExpectNear(child->transform().position(), {1, 4, 0});  // (1,0) scaled to (2,0), turned to (0,2), moved by (1,2)
  EXPECT_FLOAT_EQ(child->transform().rotation(), 90);
  ExpectNear(child->transform().lossyScale(), {2, 2, 1});

  // The same steps undone in reverse: (3,2) less (1,2) is (2,0), turned back by 90 degrees (0,-2),
  // halved (0,-1).
  child->transform().SetPosition({3, 2, 0});
  ExpectNear(child->transform().localPosition, {0, -1, 0});
  ExpectNear(child->transform().position(), {3, 2, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPlaceByDefault) {
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* a = scene.CreateObject("a");
  a->transform().localPosition = {5, 0, 0};
  GameObject* b = scene.CreateObject("b");
  b->transform().localPosition = {1, 1, 0};
  b->SetParent(a);
  ExpectNear(b->transform().position(), {1, 1, 0});
  // The local position absorbs the parent's offset: 1 - 5 = -4.
  ExpectNear(b->transform().localPosition, {-4, 1, 0});
  EXPECT_EQ(a->transform().Find("b"), &b->transform());

  // With false the local position is kept instead, so (-4,1) becomes the world position.
  b->SetParent(nullptr, false);
  ExpectNear(b->transform().position(), {-4, 1, 0});
}

TEST(TransformTest, AnObjectCannotBecomeItsOwnDescendantsChild) {
  Application app;
  GameObject* a = app.scenes().persistentScene().CreateObject("a");
  GameObject* b = a->CreateChild("b");
  // Accepting this would close a loop of parents, so the call must leave both links as they were.
  a->SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
}

}  // namespace
}  // namespace mt
