/*
 * Checks how a screen's size and safe area turn into a device class, canvas measures and the
 * anchors of the safe area panel. The parameterized cases call Classify directly, while the
 * fixtures set the scripted screen in BeforeLoad and then read the CanvasManager of a running
 * game. The last test swaps the screen and resets the game to show which values are kept and which
 * are found again.
 */
#include "../play/PlaySession.h"
#include "gui/RectTransform.h"
#include "ui/CanvasManager.h"

namespace mergetide::testing {
namespace {

struct ScreenCase {
  float width, height, ratio;
  DeviceType type;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in ScreenCase's namespace;
// failures then print "1080x2400" rather than raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class DeviceClassTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DeviceClassTest, TheScreenSizeDecidesTheClass) {
  // Starts outside the expected range (0 and up), so a Classify that never wrote its out parameter
  // would fail.
  float ratio = -1;
  EXPECT_EQ(CanvasManager::Classify(GetParam().width, GetParam().height, ratio), GetParam().type);
  EXPECT_NEAR(ratio, GetParam().ratio, 0.05f);
}

// The expected ratios all equal (height - width * 4/3) / 4: 1080x2400 gives (2400 - 1440) / 4 =
// 240, and a 3:4 screen gives 0. Above 160 is a phone, 70 to 160 inclusive a small phone, below 70
// a tablet.
INSTANTIATE_TEST_SUITE_P(Screens, DeviceClassTest,
                         ::testing::Values(ScreenCase{1080, 2400, 240, DeviceType::phone},
                                           ScreenCase{1080, 2340, 225, DeviceType::phone},
                                           ScreenCase{1440, 3200, 320, DeviceType::phone},
                                           ScreenCase{1080, 1920, 120, DeviceType::smallPhone},
                                           ScreenCase{720, 1280, 80, DeviceType::smallPhone},
                                           ScreenCase{1200, 1920, 80, DeviceType::smallPhone},
                                           ScreenCase{720, 1600, 160, DeviceType::smallPhone},
                                           // Each threshold just past it and at it.
                                           ScreenCase{720, 1601, 160.25f, DeviceType::phone},
                                           ScreenCase{600, 1080, 70, DeviceType::smallPhone},
                                           ScreenCase{600, 1079, 69.75f, DeviceType::tablet},
                                           ScreenCase{1536, 2048, 0, DeviceType::tablet},
                                           ScreenCase{800, 1280, 53.33f, DeviceType::tablet},
                                           ScreenCase{1668, 2388, 41, DeviceType::tablet}));

class NotchedScreenTest : public PlaySession {
  void BeforeLoad() override {
    input->SetScreenSize(1080, 2400);
    // Cuts 100 pixels off the top: y counts from the bottom, so only the upper anchor moves, to
    // 2300 / 2400.
    input->SetSafeArea({0, 0, 1080, 2300});
  }
};

TEST_F(NotchedScreenTest, TheSafeAreaPanelStaysClearOfTheNotchAndTheCanvasIsMeasured) {
  Frames(2);
  CanvasManager& canvas = *CanvasManager::instance;
  ASSERT_NE(canvas.SafeArea, nullptr);
  EXPECT_EQ(canvas.SafeArea->anchorMin(), (mt::Vec2{0, 0}));
  EXPECT_FLOAT_EQ(canvas.SafeArea->anchorMax().x, 1);
  EXPECT_NEAR(canvas.SafeArea->anchorMax().y, 2300.0f / 2400.0f, 1e-5f);
  EXPECT_EQ(canvas.deviceType, DeviceType::phone);
  EXPECT_GT(canvas.canvasWidth, 0);
  // Compares proportions only, so the test holds whatever units the canvas is scaled to.
  EXPECT_NEAR(canvas.canvasHeight / canvas.canvasWidth, 2400.0f / 1080.0f, 1e-3f);
}

// A safe area away from the origin on both axes (a landscape notch, a rounded corner).
class OffsetSafeAreaTest : public PlaySession {
  void BeforeLoad() override {
    input->SetScreenSize(1080, 2400);
    input->SetSafeArea({40, 120, 1000, 2200});
  }
};

TEST_F(OffsetSafeAreaTest, TheSafeAreaPanelStartsAtTheAreasOffsetOnEachAxis) {
  Frames(2);
  CanvasManager& canvas = *CanvasManager::instance;
  ASSERT_NE(canvas.SafeArea, nullptr);
  EXPECT_NEAR(canvas.SafeArea->anchorMin().x, 40.0f / 1080.0f, 1e-5f);
  EXPECT_NEAR(canvas.SafeArea->anchorMin().y, 120.0f / 2400.0f, 1e-5f);
  // The upper anchors are offset plus size, 40 + 1000 and 120 + 2200, over the screen's size;
  // using the size alone would give 1000 / 1080.
  EXPECT_NEAR(canvas.SafeArea->anchorMax().x, 1040.0f / 1080.0f, 1e-5f);
  EXPECT_NEAR(canvas.SafeArea->anchorMax().y, 2320.0f / 2400.0f, 1e-5f);
}

using FullScreenTest = PlaySession;

TEST_F(FullScreenTest, AFullSafeAreaGivesTheWholeCanvasAndASceneChangeKeepsTheMeasures) {
  Frames(2);
  CanvasManager& canvas = *CanvasManager::instance;
  EXPECT_EQ(canvas.SafeArea->anchorMin(), (mt::Vec2{0, 0}));
  EXPECT_EQ(canvas.SafeArea->anchorMax(), (mt::Vec2{1, 1}));
  const float width = canvas.canvasWidth;
  const DeviceType type = canvas.deviceType;
  EXPECT_EQ(type, DeviceType::smallPhone) << "540 x 1200 measures 120";
  mt::RectTransform* firstPanel = canvas.SafeArea;

  // This size would classify as a tablet (ratio 0), so a second measurement after the reset would
  // show. The `canvas` reference is read again below, which relies on the manager outliving the
  // scene change.
  input->SetScreenSize(1536, 2048);
  manager->Reset();
  Seconds(6);
  EXPECT_NE(canvas.SafeArea, firstPanel) << "the new scene's panel was found";
  EXPECT_EQ(canvas.canvasWidth, width) << "measured once";
  EXPECT_EQ(canvas.deviceType, type) << "classified once, though the screen is a tablet's now";
}

}  // namespace
}  // namespace mergetide::testing
