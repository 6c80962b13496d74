/*
 * Drives the toast queue on the application's simulated clock and checks its order, timing and
 * look. Messages are queued at once, but frames must run before one becomes current, and each
 * shown toast leaves a record of when it appeared and went. The last test also renders one frame
 * into a software picture and classifies its pixels by brightness.
 */
#include "services/DrawnToastHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/Application.h"
#include "core/Time.h"
#include "render/RenderSystem.h"
#include "render/SoftwareRenderTarget.h"

namespace mt {
namespace {

class DrawnToastHostTest : public ::testing::Test {
 protected:
  Application app;
  RenderSystem& render = app.Get<RenderSystem>();
  // The downcast is valid because the installed object is created as a DrawnToastHost right here.
  DrawnToastHost& host =
      static_cast<DrawnToastHost&>(app.Install<ToastHost>(std::make_unique<DrawnToastHost>(render)));
};

TEST_F(DrawnToastHostTest, ToastsComeOneAfterTheOtherForTheirLengths) {
  app.RunFrames(3);
  host.ShowToastMessage("short one", ToastLength::Short);
  host.ShowToastMessage("long one", ToastLength::Long);
  host.ShowToastMessage("last", ToastLength::Short);
  app.RunFrame();
  const double first = Time::unscaledTime();
  ASSERT_NE(host.current(), nullptr);
  EXPECT_EQ(host.current()->message, "short one");

  // A short toast lasts 2 s and a long one 3.5 s: 1.9 s is still inside the first, and 2.1 s is
  // past it.
  app.RunSeconds(1.9);
  EXPECT_EQ(host.current()->message, "short one");
  app.RunSeconds(0.2);
  ASSERT_NE(host.current(), nullptr);
  EXPECT_EQ(host.current()->message, "long one");
  app.RunSeconds(3.5);
  EXPECT_EQ(host.current()->message, "last");
  app.RunSeconds(2.1);
  EXPECT_EQ(host.current(), nullptr);

  ASSERT_EQ(host.shown().size(), 3u);
  EXPECT_DOUBLE_EQ(host.shown()[0].shownAt, first);
  EXPECT_NEAR(host.shown()[0].hiddenAt - host.shown()[0].shownAt, 2.0, 1e-9);
  EXPECT_NEAR(host.shown()[1].hiddenAt - host.shown()[1].shownAt, 3.5, 1e-9);
  // The next toast may start up to one 60 Hz frame after the previous one ends.
  EXPECT_NEAR(host.shown()[1].shownAt, host.shown()[0].hiddenAt, 1.0 / 60 + 1e-9);
}

TEST_F(DrawnToastHostTest, TheToastKeepsRunningWhileTheGameIsPaused) {
  Time::SetTimeScale(0);
  host.ShowToastMessage("paused", ToastLength::Short);
  app.RunSeconds(2.2);
  EXPECT_EQ(host.current(), nullptr);
  EXPECT_EQ(host.shown().size(), 1u);
  // The time scale is static, so it is put back for the tests that follow.
  Time::SetTimeScale(1);
}

TEST_F(DrawnToastHostTest, ItIsADarkPillNearTheBottomThatFadesInAndOut) {
  SoftwareRenderTarget picture(540, 1200);
  host.ShowToastMessage("No internet connection.", ToastLength::Short);
  app.RunFrame();
  EXPECT_LT(host.opacity(), 0.5f) << "it fades in";
  app.RunSeconds(0.5);
  EXPECT_FLOAT_EQ(host.opacity(), 1);

  // Without a scene the frame is black: the pill is the grey band near the bottom, its text light.
  render.SetTarget(&picture);
  app.RunFrame();
  // The picture is local while the render system belongs to the fixture, so it is detached before
  // it goes out of scope.
  render.SetTarget(nullptr);
  int pill = 0, text = 0;
  // Both start at the opposite end, so the first lit pixel sets them. Rows count upwards from the
  // bottom: the band must lie between 72 and 360.
  float lowest = 1200, highest = 0;
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 540; ++x) {
      const float r = picture.PixelAt(x, y).r;
      if (r > 0.12f && r < 0.25f) ++pill;
      if (r > 0.7f) ++text;
      if (r > 0.1f) {
        lowest = std::min(lowest, static_cast<float>(y));
        highest = std::max(highest, static_cast<float>(y));
      }
    }
  }
  EXPECT_GT(pill, 5000);
  EXPECT_GT(text, 200);
  EXPECT_GT(lowest, 1200 * 0.06f);
  EXPECT_LT(highest, 1200 * 0.3f) << "near the bottom";
  // About 1.97 s of the 2 s have now passed, so the toast is still up but fading.
  app.RunSeconds(1.45);
  EXPECT_LT(host.opacity(), 1) << "it fades out at the end";
}

}  // namespace
}  // namespace mt
