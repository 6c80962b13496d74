#include <gtest/gtest.h>

#include <limits>

#include "physics/BoxCollider2D.h"
#include "platform/physics/PhysicsTestScene.h"

namespace mt {
namespace {

// The world asks every collider at every step whether its shape is still the one built;
// the quick answer must be exactly Geometry() == built, odd floats included.
TEST(ColliderShapeCheckTest, TheQuickCheckAgreesWithAFreshGeometry) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec3 scale;
    Vec2 offset;
    float size;  // the circle's radius, the box's width and height
  };
  const Case cases[] = {
      {{1, 1, 1}, {0, 0}, 0.5f},     {{2, 2, 1}, {0.25f, -0.5f}, 0.5f}, {{-1, 1, 1}, {0.1f, 0}, 0.5f},
      {{-0.0f, 1, 1}, {0, 0}, 0.5f}, {{0, 0, 1}, {-0.0f, 0}, 0.5f},     {{1, 1, 1}, {0, 0}, -0.0f},
      {{inf, 1, 1}, {0, 0}, 0.5f},   {{1, nan, 1}, {0, 0}, 0.5f},       {{1, 1, 1}, {nan, 0}, 0.5f},
      {{1, 1, 1}, {0, 0}, nan},      {{0.5f, 3, 1}, {1, 2}, 2},
  };
  Application app;
  Scene& scene = app.scenes().persistentScene();
  GameObject* circleObject = scene.CreateObject("Circle");
  auto* circle = circleObject->AddComponent<CircleCollider2D>();
  GameObject* boxObject = scene.CreateObject("Box");
  auto* box = boxObject->AddComponent<BoxCollider2D>();
  auto setUp = [&](const Case& c) {
    for (GameObject* object : {circleObject, boxObject}) object->transform().localScale = c.scale;
    circle->offset = box->offset = c.offset;
    circle->radius = c.size;
    box->size = {c.size, c.size * 0.5f};
  };
  for (const Case& built : cases) {
    setUp(built);
    const ColliderGeometry builtCircle = circle->Geometry();
    const ColliderGeometry builtBox = box->Geometry();
    for (const Case& now : cases) {
      setUp(now);
      for (const ColliderGeometry* shape : {&builtCircle, &builtBox}) {
        EXPECT_EQ(circle->HasGeometry(*shape), circle->Geometry() == *shape);
        EXPECT_EQ(box->HasGeometry(*shape), box->Geometry() == *shape);
      }
    }
  }
  // A geometry with the right numbers but an edge's points is not a circle's or a box's.
  setUp(cases[0]);
  ColliderGeometry withPoints = circle->Geometry();
  withPoints.points = {{0, 0}, {1, 0}};
  EXPECT_FALSE(circle->HasGeometry(withPoints));
  EXPECT_TRUE(circle->HasGeometry(circle->Geometry()));
  EXPECT_TRUE(box->HasGeometry(box->Geometry()));
}

}  // namespace
}  // namespace mt
