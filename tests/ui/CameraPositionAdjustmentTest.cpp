#include "ui/CameraPositionAdjustment.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "gui/RectTransform.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "render/Camera.h"
#include "render/Sprite.h"
#include "render/SpriteRenderer.h"
#include "scenes/UiBuilder.h"
#include "ui/CanvasManager.h"

namespace mergetide {
namespace {

struct FitCase {
  const char* name;
  int width, height;
  float bottomInset;  // pixels of unsafe strip at the bottom
  mt::Vec2 field;     // the field's size (its local scale)
  float adHeight;     // the advert area's height in canvas units
  float orthographicSize;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

// A scene with just what the fitting reads: the canvas manager, a canvas with its safe area
// and advert area, the camera and a unit-sized field sprite scaled to the field's size.
class CameraFitTest : public ::testing::TestWithParam<FitCase> {
 protected:
  void SetUp() override {
    mt::Log::SetEcho(false);
    app = std::make_unique<mt::Application>();
    const FitCase& c = GetParam();
    mt::ScriptedInput& input = app->Get<mt::Input>().UseScriptedInput();
    input.SetScreenSize(c.width, c.height);
    input.SetSafeArea({0, c.bottomInset, static_cast<float>(c.width), c.height - c.bottomInset});
    app->scenes().Register("Fit", [this, c](mt::Scene& scene) {
      scene.CreateObject("CanvasManager")->AddComponent<CanvasManager>();
      mt::GameObject* canvas = UiBuilder::Canvas(scene, "Canvas", 0);
      UiBuilder::Fill(canvas, "SafeArea");
      adArea = &UiBuilder::Rect(canvas, "ADArea", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, c.adHeight});
      adImage = &UiBuilder::Rect(&adArea->gameObject(), "ADBlankImg", {0, 0}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
      field = scene.CreateObject("PlayField");
      field->transform().localPosition = {0.5f, -2, 0};
      field->transform().localScale = {c.field.x, c.field.y, 1};
      field->AddComponent<mt::SpriteRenderer>()->sprite = mt::Sprite::Create("field", 100, 100, 100);
      mt::GameObject* cameraObject = scene.CreateObject("Main Camera");
      cameraObject->tag = "MainCamera";
      cameraObject->transform().localPosition = {0, 0, -10};
      camera = cameraObject->AddComponent<mt::Camera>();
      fit = cameraObject->AddComponent<CameraPositionAdjustment>();
      fit->targetObject = field;
      fit->adObjRT = adArea;
      fit->adImgRT = adImage;
    });
    app->scenes().LoadScene("Fit");
    app->RunFrames(3);
  }
  void TearDown() override {
    app.reset();
    mt::Log::SetEcho(true);
  }

  std::unique_ptr<mt::Application> app;
  mt::GameObject* field = nullptr;
  mt::Camera* camera = nullptr;
  CameraPositionAdjustment* fit = nullptr;
  mt::RectTransform* adArea = nullptr;
  mt::RectTransform* adImage = nullptr;
};

TEST_P(CameraFitTest, TheFieldIsFramedByTheClassAndSitsRightOnTheAdvertArea) {
  const FitCase& c = GetParam();
  CanvasManager& canvas = *CanvasManager::instance;
  ASSERT_GT(canvas.canvasHeight, 0);
  EXPECT_EQ(fit->mainCamera, camera);
  EXPECT_NEAR(camera->orthographicSize, c.orthographicSize, 1e-3f);
  if (canvas.deviceType == DeviceType::phone) {
    EXPECT_NEAR(2 * camera->orthographicSize * camera->aspect(), c.field.x, 1e-3f) << "the field's width fills a phone";
  }

  // The advert area starts just above the bottom unsafe strip.
  EXPECT_NEAR(adArea->anchoredPosition().y, c.bottomInset / c.height * canvas.canvasHeight, 1e-3f);
  EXPECT_EQ(adArea->anchoredPosition().x, 0);

  // The field's bottom lies exactly under the advert image's position; x is the field's.
  const float adTop = camera->ScreenToWorldPoint(adImage->LayoutToWorld({0, 0, 0}).xy()).y;
  EXPECT_NEAR(adTop, -2 - c.field.y / 2, 1e-3f);
  EXPECT_FLOAT_EQ(camera->transform().position().x, 0.5f);
  EXPECT_FLOAT_EQ(camera->transform().position().z, -10);

  // Where the image sits on the screen's bottom edge already, the last step moves nothing:
  // the view's bottom stays on the field's bottom.
  if (c.bottomInset == 0 && c.adHeight == 0) {
    EXPECT_FLOAT_EQ(adArea->anchoredPosition().y, 0) << "no bottom inset: the advert area stays at 0";
    EXPECT_NEAR(camera->transform().position().y, -2 - c.field.y * 0.5f + camera->orthographicSize, 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CameraFitTest,
    ::testing::Values(
        // A tablet's 3:4 shows 2 x 0.75 x 9.6 = 14.4 across, more than 6: the height rule holds.
        FitCase{"tablet_1536x2048", 1536, 2048, 0, {6, 8}, 120, 9.6f},
        // A phone always fits the width, though 9.6 would have fitted too.
        FitCase{"phone_1080x2400", 1080, 2400, 0, {6, 8}, 120, 6.0f / (2 * 0.45f)},
        FitCase{"phone_1080x2400_inset", 1080, 2400, 60, {6, 8}, 120, 6.0f / (2 * 0.45f)},
        // A small phone too narrow for 1.2 x the height: 2 x 0.5625 x 9.6 = 10.8 < 12.
        FitCase{"smallPhone_narrow_1080x1920", 1080, 1920, 0, {12, 8}, 0, 12.0f / (2 * 0.5625f)},
        FitCase{"smallPhone_1080x1920", 1080, 1920, 80, {6, 8}, 120, 9.6f},
        // No bottom inset and no advert height: the image already sits on the field's bottom.
        FitCase{"tablet_no_advert_768x1024", 768, 1024, 0, {6, 8}, 0, 9.6f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mergetide
