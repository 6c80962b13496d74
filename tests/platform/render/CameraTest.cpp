/*
 * Maps screen points to world points and back through an orthographic camera placed off the
 * origin, for two portrait screen sizes, and checks both directions against values worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "render/Camera.h"

namespace mt {
namespace {

struct ScreenCase {
  int width, height;
  Vec2 screen;
  Vec2 world;
};

class CameraTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraTest, ScreenAndWorldPointsMapBothWays) {
  Application app;
  ScriptedInput& input = app.Get<Input>().UseScriptedInput();
  // The size is set and a frame run before the camera exists, so its mapping starts from the
  // scripted screen.
  input.SetScreenSize(GetParam().width, GetParam().height);
  app.RunFrame();
  GameObject* object = app.scenes().persistentScene().CreateObject("Main Camera");
  object->tag = "MainCamera";
  object->transform().localPosition = {1, -2, -10};
  Camera* camera = object->AddComponent<Camera>();
  // This is half the visible height, so the screen spans 20 units. At 1080x1920 that is 96 pixels
  // per unit: pixel (810, 480) lies 270 right of and 480 below the centre, or 2.8125 and 5 units,
  // giving (3.8125, -7).
  camera->orthographicSize = 10;
  ASSERT_EQ(Camera::main(), camera);

  Vec3 world = camera->ScreenToWorldPoint(GetParam().screen);
  EXPECT_NEAR(world.x, GetParam().world.x, 1e-4f);
  EXPECT_NEAR(world.y, GetParam().world.y, 1e-4f);
  Vec2 back = camera->WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, GetParam().screen.x, 1e-3f);
  EXPECT_NEAR(back.y, GetParam().screen.y, 1e-3f);
}

// GoogleTest finds this overload by argument type and uses it to print the parameter.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

// Portrait 540x1200 (aspect 0.45: 9 units wide) and 1080x1920 (0.5625: 11.25 units wide).
INSTANTIATE_TEST_SUITE_P(Screens, CameraTest,
                         ::testing::Values(ScreenCase{540, 1200, {270, 600}, {1, -2}},
                                           ScreenCase{540, 1200, {0, 0}, {1 - 4.5f, -12}},
                                           ScreenCase{540, 1200, {540, 1200}, {1 + 4.5f, 8}},
                                           ScreenCase{1080, 1920, {0, 1920}, {1 - 5.625f, 8}},
                                           ScreenCase{1080, 1920, {810, 480}, {1 + 2.8125f, -7}}));

}  // namespace
}  // namespace mt
