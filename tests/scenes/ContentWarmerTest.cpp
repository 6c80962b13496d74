#include "scenes/ContentWarmer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "gui/Image.h"
#include "render/RenderSystem.h"
#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"
#include "render/SpritePainter.h"
#include "scenes/TitleScene.h"
#include "scenes/art/CharacterArt.h"
#include "scenes/art/ContainerArt.h"
#include "scenes/art/CoverArt.h"
#include "scenes/art/FeedbackArt.h"
#include "scenes/art/PieceArt.h"
#include "scenes/art/TitleArt.h"
#include "scenes/art/UiArt.h"

namespace mergetide {
namespace {

using SpriteMaker = std::function<std::shared_ptr<mt::Sprite>()>;

struct LookCase {
  const char* what;
  SpriteMaker cached;  // the shared, lazy look the scenes use
  SpriteMaker fresh;   // the same look painted now
};

// A lazy look is laid out before it is painted: its name, size, scale and pivot must be
// what its painting comes out as, or a scene would place it by one size and draw another.
TEST(ContentWarmer, EveryLazyLookIsLaidOutAsItsPaintingComesOut) {
  const std::vector<LookCase> cases = {
      {"backdrop", ContainerArt::Background, ContainerArt::MakeBackground},
      {"floor", ContainerArt::Floor, ContainerArt::MakeFloor},
      {"wall", ContainerArt::Wall, ContainerArt::MakeWall},
      {"end line", ContainerArt::EndLine, ContainerArt::MakeEndLine},
      {"girl", CharacterArt::Girl, CharacterArt::MakeGirl},
      {"child", CharacterArt::Child, CharacterArt::MakeChild},
      {"cover top", CoverArt::TopHalf, [] { return CoverArt::MakeHalf(true); }},
      {"cover bottom", CoverArt::BottomHalf, [] { return CoverArt::MakeHalf(false); }},
      {"empty ring", [] { return FeedbackArt::DangerRing(0); }, [] { return FeedbackArt::MakeDangerRing(0); }},
      {"full ring", [] { return FeedbackArt::DangerRing(48); }, [] { return FeedbackArt::MakeDangerRing(48); }},
      {"hand", FeedbackArt::Hand, FeedbackArt::MakeHand},
      {"piece 0", [] { return PieceArt::Of(0); }, [] { return PieceArt::Make(0); }},
      {"special piece", [] { return PieceArt::Of(999); }, [] { return PieceArt::Make(999); }},
      {"face 5", [] { return PieceArt::FaceOf(5); }, [] { return PieceArt::MakeFace(5); }},
      {"logo plate", TitleArt::LogoPlate, TitleArt::MakeLogoPlate},
      {"gear", TitleArt::GearIcon, TitleArt::MakeGearIcon},
      {"no ads", TitleArt::NoAdsIcon, TitleArt::MakeNoAdsIcon},
      {"panel", [] { return UiArt::Panel(840, 170, 70); }, [] { return UiArt::MakePanel(840, 170, 70); }},
      {"button", [] { return UiArt::Button(160, 160); }, [] { return UiArt::MakeButton(160, 160); }},
      {"online badge", UiArt::BadgeOnline, [] { return UiArt::MakeBadge(true); }},
      {"offline badge", UiArt::BadgeOffline, [] { return UiArt::MakeBadge(false); }},
  };
  for (const LookCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::shared_ptr<mt::Sprite> cached = c.cached();
    std::shared_ptr<mt::Sprite> fresh = c.fresh();
    ASSERT_TRUE(cached && fresh);
    EXPECT_EQ(cached->name, fresh->name);
    EXPECT_EQ(cached->width, fresh->width);
    EXPECT_EQ(cached->height, fresh->height);
    EXPECT_EQ(cached->pixelsPerUnit, fresh->pixelsPerUnit);
    EXPECT_EQ(cached->pivot.x, fresh->pivot.x);
    EXPECT_EQ(cached->pivot.y, fresh->pivot.y);
    EXPECT_EQ(cached->Paint().pixels, fresh->pixels);
  }
}

// The rest of the fixed looks have no maker of their own to compare with: each must at
// least paint at the size it was laid out by.
TEST(ContentWarmer, EveryFixedLookPaintsAtItsOwnSize) {
  mt::Log::Clear();
  for (const std::shared_ptr<mt::Sprite>& look : ContentWarmer::FixedLooks()) {
    SCOPED_TRACE(look->name);
    EXPECT_TRUE(look->hasPixels());
  }
  EXPECT_FALSE(mt::Log::Contains(mt::LogLevel::Error, "its painting came out"));
}

// The sprite of a named UI object's image.
std::shared_ptr<mt::Sprite> ImageSprite(const char* object) {
  mt::GameObject* found = mt::GameObject::Find(object);
  mt::Image* image = found ? found->GetComponent<mt::Image>() : nullptr;
  return image ? image->sprite() : nullptr;
}

// A headless run draws nothing, so it paints nothing: neither the fixed looks nor the
// panels its scene asked for. (Looks are made once per process: an earlier test in this
// process may have painted them, and then there is nothing to see.)
TEST(ContentWarmer, AHeadlessTitlePaintsNoneOfItsLooks) {
  std::vector<std::shared_ptr<mt::Sprite>> looks = ContentWarmer::FixedLooks();
  looks.push_back(UiArt::Panel(840, 170, 70));  // the start box's
  for (const auto& look : looks) {
    if (!look->paintPending()) GTEST_SKIP() << look->name << " was painted earlier in this process";
  }
  mt::Log::SetEcho(false);
  mt::Application app;
  Game::RegisterScenes();
  app.scenes().LoadScene(TitleScene::name);
  app.RunFrames(180);
  for (const auto& look : looks) EXPECT_TRUE(look->paintPending()) << look->name;
  std::shared_ptr<mt::Sprite> startBox = ImageSprite("StartBox");
  ASSERT_NE(startBox, nullptr);
  EXPECT_TRUE(startBox->paintPending());
  mt::Log::SetEcho(true);
}

// Where a picture is drawn, the first frame paints only what it shows; the looks and the
// panels a scene asks for while it is built wait for that frame and are then painted on
// workers, ahead of their first show.
TEST(ContentWarmer, ARunThatDrawsPaintsTheRestOfTheLooksAheadOnceItsFirstFrameIsOut) {
  mt::Log::SetEcho(false);
  mt::Application app;
  mt::SoftwareRenderTarget window(540, 1200);
  app.Get<mt::RenderSystem>().SetTarget(&window);
  Game::PaintLooksAhead();
  Game::RegisterScenes();
  app.scenes().LoadScene(TitleScene::name);
  auto& painter = app.Get<mt::SpritePainter>();
  painter.Finish();
  // The logo plate shows later than the first frame: it waits, unless an earlier test in this
  // process painted it already.
  if (TitleArt::LogoPlate()->paintPending()) {
    EXPECT_GT(painter.heldBack(), 0u);
  }

  app.RunFrame();
  EXPECT_EQ(painter.heldBack(), 0u);
  std::shared_ptr<mt::Sprite> startBox = ImageSprite("StartBox");
  ASSERT_NE(startBox, nullptr);
  painter.Finish();
  EXPECT_FALSE(startBox->paintPending());
  for (const auto& look : ContentWarmer::FixedLooks()) EXPECT_FALSE(look->paintPending()) << look->name;
  app.Get<mt::RenderSystem>().SetTarget(nullptr);
  mt::Log::SetEcho(true);
}

}  // namespace
}  // namespace mergetide
