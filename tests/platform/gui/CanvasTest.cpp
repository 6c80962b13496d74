#include "gui/Canvas.h"

#include "UiFixture.h"

namespace mt {
namespace {

struct ScalerCase {
  int screenWidth, screenHeight;
  CanvasScaler::ScreenMatchMode mode;
  float match;
  float expectedFactor;
  Vec2 expectedSize;
};

class CanvasTest : public UiFixture {};

TEST_F(CanvasTest, ScalerBlendsWidthAndHeightOnALogScale) {
  using Mode = CanvasScaler::ScreenMatchMode;
  const ScalerCase cases[] = {
      {540, 1200, Mode::MatchWidthOrHeight, 0, 0.5f, {1080, 2400}},
      {540, 1200, Mode::MatchWidthOrHeight, 1, 0.625f, {864, 1920}},
      {540, 1200, Mode::MatchWidthOrHeight, 0.5f, 0.5590170f, {965.9805f, 2146.6235f}},
      {1440, 2560, Mode::MatchWidthOrHeight, 0, 4.0f / 3, {1080, 1920}},
      {1440, 2560, Mode::MatchWidthOrHeight, 1, 4.0f / 3, {1080, 1920}},
      {1440, 2560, Mode::MatchWidthOrHeight, 0.5f, 4.0f / 3, {1080, 1920}},
      {540, 1200, Mode::Expand, 0, 0.5f, {1080, 2400}},
      {540, 1200, Mode::Shrink, 0, 0.625f, {864, 1920}},
  };
  GameObject* object = MakeCanvas("Canvas");
  auto* scaler = object->GetComponent<CanvasScaler>();
  auto* canvas = object->GetComponent<Canvas>();
  for (const ScalerCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenWidth) + "x" + std::to_string(c.screenHeight) + " match " +
                 std::to_string(c.match));
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    script.SetScreenSize(c.screenWidth, c.screenHeight);
    app.RunFrame();
    EXPECT_NEAR(canvas->scaleFactor(), c.expectedFactor, 1e-5f);
    EXPECT_NEAR(canvas->size().x, c.expectedSize.x, 1e-2f);
    EXPECT_NEAR(canvas->size().y, c.expectedSize.y, 1e-2f);
    // The canvas covers the screen exactly, in pixels.
    auto corners = canvas->rectTransform().GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0, 1e-2f);
    EXPECT_NEAR(corners[0].y, 0, 1e-2f);
    EXPECT_NEAR(corners[2].x, c.screenWidth, 1e-2f);
    EXPECT_NEAR(corners[2].y, c.screenHeight, 1e-2f);
  }
}

TEST_F(CanvasTest, AStretchedPanelMapsCanvasUnitsToScreenPixels) {
  script.SetScreenSize(540, 1200);
  app.RunFrame();
  GameObject* canvas = MakeCanvas("Canvas");
  // A safe area that leaves out the top 100 pixels of the screen.
  GameObject* safe = MakeElement(canvas, "SafeArea", {0, 0}, {1, 1100.0f / 1200}, {0.5f, 0.5f}, {}, {});
  EXPECT_NEAR(RectOf(safe).rect().height, 2200, 1e-2f);  // canvas units at scale 0.5
  auto corners = RectOf(safe).GetWorldCorners();
  EXPECT_NEAR(corners[1].y, 1100, 1e-2f);
  EXPECT_NEAR(corners[2].x, 540, 1e-2f);
}

}  // namespace
}  // namespace mt
