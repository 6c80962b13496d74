/*
 * Checks the arithmetic that fits a portrait screen of limited width into a window, and then
 * expresses the window's safe area in that screen's own pixels.
 */
#include "input/PortraitScreen.h"

#include <gtest/gtest.h>

namespace mt {
namespace {

TEST(PortraitScreenTest, AWindowWiderThanThreeByFourHoldsACentredScreenOfItsFullHeight) {
  // 1536 * 0.75 = 1152 wide; the 2048 - 1152 = 896 left over is split into 448 on each side.
  EXPECT_EQ(PortraitScreen::Within({2048, 1536}, 0.75f), (Rect{448, 0, 1152, 1536}));
  EXPECT_EQ(PortraitScreen::Within({1920, 1080}, 0.75f), (Rect{555, 0, 810, 1080}));
  // Exactly 3:4 and anything narrower is the screen itself.
  EXPECT_EQ(PortraitScreen::Within({1536, 2048}, 0.75f), (Rect{0, 0, 1536, 2048}));
  EXPECT_EQ(PortraitScreen::Within({540, 1200}, 0.75f), (Rect{0, 0, 540, 1200}));
  EXPECT_EQ(PortraitScreen::Within({2048, 1536}, 0), (Rect{0, 0, 2048, 1536})) << "no limit: the whole window";
}

TEST(PortraitScreenTest, TheSafeAreaIsClippedToTheScreenAndMovedIntoItsPixels) {
  const Rect screen{448, 0, 1152, 1536};
  EXPECT_EQ(PortraitScreen::SafeAreaWithin({0, 60, 2048, 1376}, screen), (Rect{0, 60, 1152, 1376}));
  // x runs from 500 to 2548, clipped to the screen's 448 to 1600: 1100 wide, starting at 500 - 448
  // = 52.
  EXPECT_EQ(PortraitScreen::SafeAreaWithin({500, 0, 2048, 1536}, screen), (Rect{52, 0, 1100, 1536}));
  EXPECT_EQ(PortraitScreen::SafeAreaWithin({0, 0, 100, 100}, screen), (Rect{0, 0, 0, 100})) << "left of it: empty";
}

}  // namespace
}  // namespace mt
