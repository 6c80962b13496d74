#include "render/SpritePainter.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/Application.h"
#include "render/RenderSystem.h"
#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"

namespace mt {
namespace {

std::shared_ptr<Sprite> LazyRed(const char* name) {
  return Sprite::CreateLazy(name, 4, 4, 100, {0.5f, 0.5f}, [] {
    auto made = Sprite::Create("made", 4, 4);
    made->AllocatePixels(Color{1, 0, 0, 1});
    return made;
  });
}

TEST(SpritePainter, LooksForLaterWaitUntilTheFirstFrameIsShownThenGoAtOnce) {
  SpritePainter painter;
  auto logo = LazyRed("logo");
  painter.AddAfterFirstFrame({logo});
  painter.Finish();
  EXPECT_TRUE(logo->paintPending());
  EXPECT_EQ(painter.heldBack(), 1u);

  painter.FirstFrameShown();
  painter.Finish();
  EXPECT_FALSE(logo->paintPending());
  EXPECT_EQ(painter.heldBack(), 0u);

  // Once the first frame is out, a look for later is queued as it comes.
  auto ring = LazyRed("ring");
  painter.AddAfterFirstFrame({ring});
  painter.Finish();
  EXPECT_FALSE(ring->paintPending());
}

// The first frame drawn into a target tells the painter; a frame without one is no frame shown.
TEST(SpritePainter, TheFirstFrameDrawnLetsTheLooksHeldForLaterBePainted) {
  Application app;
  auto& painter = app.Install(std::make_unique<SpritePainter>());
  auto logo = LazyRed("logo");
  painter.AddAfterFirstFrame({logo});
  app.RunFrame();
  painter.Finish();
  EXPECT_TRUE(logo->paintPending()) << "nothing was drawn yet";

  SoftwareRenderTarget target(16, 16);
  app.Get<RenderSystem>().SetTarget(&target);
  app.RunFrame();
  painter.Finish();
  EXPECT_FALSE(logo->paintPending());
  app.Get<RenderSystem>().SetTarget(nullptr);
}

}  // namespace
}  // namespace mt
