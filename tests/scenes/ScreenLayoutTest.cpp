// Every screen shape the game meets, with and without a notch and a bottom bar: the title,
// the play scene with a full pile and a 7-digit score, the pause panel and the end panel, each drawn
// and measured. The pictures go into contact sheets under the build folder.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../play/PlaySession.h"
#include "ScreenSheet.h"
#include "app/Game.h"
#include "gui/Button.h"
#include "gui/Canvas.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "input/PortraitScreen.h"
#include "localization/TextKey.h"
#include "render/PngWriter.h"
#include "render/RenderSystem.h"
#include "render/SoftwareRenderTarget.h"
#include "render/SpriteRenderer.h"
#include "services/Water2D.h"
#include "scenes/PieceLooks.h"
#include "scenes/TitleScene.h"
#include "services/LocalizedTextStore.h"
#include "ui/CanvasManager.h"
#include "ui/FullScreenRect.h"
#include "ui/PausePanel.h"
#include "support/BuildPaths.h"

namespace mergetide::testing {
namespace {

namespace fs = std::filesystem;

struct Screen {
  int width, height;
  bool insets;  // a 100-pixel notch at the top and a 60-pixel bar at the bottom
  std::string name() const {
    return std::to_string(width) + "x" + std::to_string(height) + (insets ? "_notched" : "");
  }
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.name(); }

// A rectangle in display pixels.
struct Box {
  mt::Rect rect;  // a text's ink, a button's rectangle
  mt::Rect frame;  // a text's box, a button's rectangle
  const mt::GameObject* object;
  std::string what;
};

bool Inside(const mt::Rect& inner, const mt::Rect& outer, float slack) {
  return inner.xMin() >= outer.xMin() - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMin() >= outer.yMin() - slack && inner.yMax() <= outer.yMax() + slack;
}

bool Overlap(const mt::Rect& a, const mt::Rect& b, float slack) {
  return std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin()) > slack &&
         std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin()) > slack;
}

bool IsBelow(const mt::GameObject* object, const mt::GameObject* ancestor) {
  for (const mt::GameObject* up = object; up; up = up->parent()) {
    if (up == ancestor) return true;
  }
  return false;
}

std::string Describe(const mt::Rect& r) {
  return "[" + std::to_string(static_cast<int>(r.xMin())) + "," + std::to_string(static_cast<int>(r.yMin())) + " .. " +
         std::to_string(static_cast<int>(r.xMax())) + "," + std::to_string(static_cast<int>(r.yMax())) + "]";
}

class ScreenLayoutTest : public PlaySession, public ::testing::WithParamInterface<Screen> {
 protected:
  void BeforeLoad() override {
    const Screen& s = GetParam();
    display = {static_cast<float>(s.width), static_cast<float>(s.height)};
    screen = mt::PortraitScreen::Within(display, Game::widestAspect);
    input->SetScreenSize(static_cast<int>(screen.width), static_cast<int>(screen.height));
    input->SetDisplaySize(s.width, s.height);
    mt::Rect safe{0, 0, display.x, display.y};
    if (s.insets) safe = {0, 60, display.x, display.y - 160};
    input->SetSafeArea(mt::PortraitScreen::SafeAreaWithin(safe, screen));
  }

  // The widest of a text in every language (as drawn at one size).
  std::string Widest(TextKey key, const std::string& suffix = "") {
    auto& texts = app->Get<mt::LocalizedTextStore>();
    mt::TextRasterizer& raster = Renderer().text();
    const mt::SystemLanguage was = texts.GetCurrentLanguage();
    std::string widest;
    int widestWidth = -1;
    for (mt::SystemLanguage language : texts.languages()) {
      texts.SetCurrentLanguage(language);
      std::string candidate = texts.GetText(TextKeyName(key)) + suffix;
      auto picture = raster.Render(candidate, 40, 0, mt::TextAnchor::MiddleLeft);
      if (picture && picture->width > widestWidth) widest = candidate, widestWidth = picture->width;
    }
    texts.SetCurrentLanguage(was);
    return widest;
  }

  mt::SceneRenderer& Renderer() { return app->Get<mt::RenderSystem>().renderer(); }

  mt::Text* LabelOf(const char* objectName) {
    mt::GameObject* object = mt::GameObject::Find(objectName);
    return object ? object->GetComponent<mt::Text>() : nullptr;
  }

  void SetLabel(mt::Text* label, const std::string& text) {
    ASSERT_NE(label, nullptr);
    label->SetText(text);
  }

  // Fills the container with resting pieces, row upon row, up to the end line.
  void FillThePile() {
    const int levels[] = {6, 5, 4, 5, 6, 3, 4, 5};
    std::vector<Dongle*> free;
    for (Dongle* piece : manager->donglePool) {
      if (!piece->gameObject().activeSelf() && piece != manager->lastDongle) free.push_back(piece);
    }
    float x = -MainScene::containerHalfWidth, rowBottom = MainScene::floorTop, rowHeight = 0;
    std::size_t next = 0;
    for (int i = 0; next < free.size(); ++i) {
      const int level = levels[i % 8];
      const float d = PieceLooks::Diameter(level);
      if (x + d > MainScene::containerHalfWidth) x = -MainScene::containerHalfWidth, rowBottom += rowHeight, rowHeight = 0;
      if (rowBottom + d > MainScene::lineY) break;
      Dongle* piece = free[next++];
      piece->level = level;
      piece->gameObject().SetActive(true);
      piece->transform().SetPosition({x + d / 2, rowBottom + d / 2, 0});
      piece->rigid->SetSimulated(false);
      x += d;
      rowHeight = std::max(rowHeight, d);
    }
    Frames(30);
  }

  // Draws the display, checks it and keeps the picture (the unsafe strips shaded).
  void Shoot(const std::string& scenario, bool checkField, int fewestTexts = 4) {
    SCOPED_TRACE(scenario);
    mt::SoftwareRenderTarget picture(static_cast<int>(display.x), static_cast<int>(display.y));
    Renderer().Render(picture);
    Check(picture, checkField, fewestTexts);
    CheckDimming(scenario, picture);
    // The strips under the notch and the bar, shaded for the eye.
    const mt::Rect safe = app->Get<mt::Input>().safeArea();
    const float top = screen.y + safe.yMax(), bottom = screen.y + safe.yMin();
    if (bottom > 0) picture.DrawImage(nullptr, {0, 0}, {display.x, 0}, {0, bottom}, mt::Color{0, 0, 0, 0.55f});
    if (top < display.y) picture.DrawImage(nullptr, {0, top}, {display.x, 0}, {0, display.y - top}, mt::Color{0, 0, 0, 0.55f});
    const fs::path folder = fs::path(MERGETIDE_BUILD_DIR) / "layout";
    fs::create_directories(folder);
    std::string error;
    EXPECT_TRUE(mt::PngWriter::Write(picture, (folder / (GetParam().name() + "-" + scenario + ".png")).string(), error))
        << error;
    char key[64];
    std::snprintf(key, sizeof key, "%05d_%05d_%d", GetParam().width, GetParam().height, GetParam().insets ? 1 : 0);
    ScreenSheet sheet(folder / ("sheet-" + scenario));
    sheet.Add(key, GetParam().name(), picture);
    sheet.Write("contact-" + scenario, Renderer().text());
  }

  // A panel's veil dims the whole display, its sides beyond a landscape window's portrait
  // screen too: there the picture is darker than in play.
  void CheckDimming(const std::string& scenario, const mt::SoftwareRenderTarget& picture) {
    auto brightness = [&](int x) {
      const mt::Color c = picture.PixelAt(x, static_cast<int>(display.y * 0.6f));
      return c.r + c.g + c.b;
    };
    const int left = 2, right = static_cast<int>(display.x) - 3;
    if (scenario == "play") {
      playSides_ = {brightness(left), brightness(right)};
    } else if (scenario == "pause" || scenario == "end") {
      ASSERT_TRUE(playSides_.has_value());
      EXPECT_LT(brightness(left), playSides_->first * 0.8f) << "the left edge is not dimmed";
      EXPECT_LT(brightness(right), playSides_->second * 0.8f) << "the right edge is not dimmed";
    }
  }
  std::optional<std::pair<float, float>> playSides_;

  void Check(const mt::SoftwareRenderTarget& picture, bool checkField, int fewestTexts) {
    const mt::Vec2 offset{screen.x, screen.y};
    const mt::Rect safeOnScreen = app->Get<mt::Input>().safeArea();
    const mt::Rect safe{safeOnScreen.x + offset.x, safeOnScreen.y + offset.y, safeOnScreen.width, safeOnScreen.height};
    auto toDisplay = [&](const mt::RectTransform& rect) {
      auto c = rect.GetWorldCorners();
      float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
      float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
      return mt::Rect{x0 + offset.x, y0 + offset.y, x1 - x0, y1 - y0};
    };

    // Texts: the glyphs inside their boxes and inside the safe area.
    std::vector<Box> items;
    int texts = 0;
    for (const mt::DrawnText& drawn : Renderer().drawnTexts()) {
      if (drawn.ink.width <= 0 || drawn.label->gameObject().parent() == nullptr) continue;
      if (drawn.label->gameObject().parent()->name == "LoadingUI") continue;
      ++texts;
      const std::string what = "'" + drawn.label->text() + "' (" + drawn.label->gameObject().name + ")";
      EXPECT_TRUE(Inside(drawn.ink, drawn.box, 1.5f)) << what << " drawn " << Describe(drawn.ink) << " out of its box "
                                                      << Describe(drawn.box);
      EXPECT_TRUE(Inside(drawn.ink, safe, 1)) << what << " drawn " << Describe(drawn.ink) << " outside the safe area "
                                              << Describe(safe);
      items.push_back({drawn.ink, drawn.box, &drawn.label->gameObject(), what});
    }
    EXPECT_GE(texts, fewestTexts);

    // Buttons: big enough to press, inside the safe area.
    for (mt::Button* button : mt::GameObject::FindObjectsOfType<mt::Button>()) {
      if (!button->gameObject().activeInHierarchy()) continue;
      const mt::RectTransform* rect = mt::RectTransform::Of(&button->gameObject());
      const mt::Rect r = toDisplay(*rect);
      const std::string what = "button " + button->gameObject().name;
      EXPECT_GE(std::min(r.width, r.height), 40) << what << " " << Describe(r);
      EXPECT_TRUE(Inside(r, safe, 1)) << what << " " << Describe(r) << " outside the safe area " << Describe(safe);
      items.push_back({r, r, &button->gameObject(), what});
    }

    // No two overlap (a label in its own button aside), an open panel's with the bar's under its veil neither.
    for (std::size_t i = 0; i < items.size(); ++i) {
      for (std::size_t j = i + 1; j < items.size(); ++j) {
        const Box& a = items[i];
        const Box& b = items[j];
        // A button's own label: a text right under it, its box inside the button.
        auto ownLabel = [](const Box& text, const Box& button) {
          return text.object->GetComponent<mt::Text>() && text.object->parent() == button.object &&
                 Inside(text.frame, button.frame, 1);
        };
        // A text's drop shadow: a sibling named after it, drawn just under it.
        auto shadowOf = [](const Box& shadow, const Box& text) {
          return shadow.object->parent() == text.object->parent() && shadow.object->name.ends_with("Shadow");
        };
        if (ownLabel(a, b) || ownLabel(b, a) || shadowOf(a, b) || shadowOf(b, a)) continue;
        EXPECT_FALSE(Overlap(a.rect, b.rect, 1)) << a.what << " " << Describe(a.rect) << " overlaps " << b.what << " "
                                                 << Describe(b.rect);
      }
    }

    // Nor is a text covered by a picture drawn over it (the veils, meant to dim, aside).
    std::map<const mt::Graphic*, std::size_t> drawOrder;
    for (mt::Canvas* canvas : mt::Canvas::RootCanvasesInDrawOrder()) {
      for (mt::Graphic* graphic : canvas->GraphicsInDrawOrder()) drawOrder.emplace(graphic, drawOrder.size());
    }
    for (const mt::DrawnText& drawn : Renderer().drawnTexts()) {
      if (drawn.ink.width <= 0 || !drawOrder.count(drawn.label)) continue;
      for (const auto& [graphic, order] : drawOrder) {
        const auto* image = dynamic_cast<const mt::Image*>(graphic);
        if (!image || order < drawOrder[drawn.label] || image->color().a < 0.5f) continue;
        if (image->GetComponent<FullScreenRect>() || IsBelow(&drawn.label->gameObject(), &image->gameObject())) continue;
        const mt::Rect r = toDisplay(*mt::RectTransform::Of(&image->gameObject()));
        EXPECT_FALSE(Overlap(drawn.ink, r, 1)) << "'" << drawn.label->text() << "' " << Describe(drawn.ink)
                                               << " is covered by " << image->gameObject().name << " " << Describe(r);
      }
    }

    // The backdrop fills the display: nowhere the camera's bare clear colour.
    const mt::Color clear = mt::Camera::main()->backgroundColor;
    for (float fx : {0.0f, 0.25f, 0.5f, 0.75f, 0.999f}) {
      for (float fy : {0.0f, 0.5f, 0.999f}) {
        mt::Color c = picture.PixelAt(static_cast<int>(fx * picture.width()), static_cast<int>(fy * picture.height()));
        EXPECT_FALSE(std::abs(c.r - clear.r) < 0.02f && std::abs(c.g - clear.g) < 0.02f && std::abs(c.b - clear.b) < 0.02f)
            << "the bare clear colour at " << fx << ", " << fy;
      }
    }

    if (!checkField) return;
    // The field and everything standing in it: on the screen, above the advert area, below the bar.
    mt::Camera* camera = mt::Camera::main();
    auto worldBox = [&](const mt::SpriteRenderer& renderer) {
      auto bounds = renderer.bounds();
      mt::Vec2 low = camera->WorldToScreenPoint(bounds.min()) + offset;
      mt::Vec2 high = camera->WorldToScreenPoint(bounds.max()) + offset;
      return mt::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
    };
    float barBottom = display.y;
    mt::GameObject* bar = mt::GameObject::Find("TopUI");
    ASSERT_NE(bar, nullptr);
    for (mt::Image* image : mt::GameObject::FindObjectsOfType<mt::Image>()) {
      if (image->gameObject().activeInHierarchy() && IsBelow(&image->gameObject(), bar) && image->color().a > 0) {
        barBottom = std::min(barBottom, toDisplay(*mt::RectTransform::Of(&image->gameObject())).yMin());
      }
    }
    for (const Box& item : items) {
      if (IsBelow(item.object, bar)) barBottom = std::min(barBottom, item.rect.yMin());
    }
    const float adTop = mt::RectTransform::Of(mt::GameObject::Find("ADBlankImg"))->LayoutToWorld({0, 0, 0}).y + offset.y;
    std::vector<std::pair<std::string, mt::Rect>> world;
    for (const char* name : {"PlayField", "WallLeft", "WallRight", "bottom", "girl_sd", "girl_child"}) {
      mt::GameObject* object = mt::GameObject::Find(name);
      ASSERT_NE(object, nullptr) << name;
      world.emplace_back(name, worldBox(*object->GetComponent<mt::SpriteRenderer>()));
    }
    ASSERT_NE(manager->lastDongle, nullptr);
    world.emplace_back("the held piece", worldBox(*manager->lastDongle->GetComponent<mt::SpriteRenderer>()));
    for (const auto& [name, r] : world) {
      EXPECT_GE(r.xMin(), screen.xMin() - 1) << name << " " << Describe(r);
      EXPECT_LE(r.xMax(), screen.xMax() + 1) << name << " " << Describe(r);
      EXPECT_GE(r.yMin(), adTop - 1) << name << " " << Describe(r) << " under the advert area at " << adTop;
      EXPECT_GE(r.yMin(), safe.yMin() - 1) << name << " " << Describe(r);
      EXPECT_LE(r.yMax(), barBottom) << name << " " << Describe(r) << " reaches the top bar at " << barBottom;
    }
    EXPECT_NEAR(world.front().second.yMin(), adTop, 1) << "the field stands right on the advert area";
  }

  mt::Vec2 display;
  mt::Rect screen;
};

TEST_P(ScreenLayoutTest, ThePlaySceneThePausePanelAndTheEndPanelFitTheScreen) {
  Frames(3);
  const std::string offline = " : Offline";
  StartAndWaitForFirstPiece();
  Seconds(1);
  FillThePile();

  // The longest texts any language has, and a 7-digit score.
  manager->score = 1234567;
  SetLabel(manager->maxScoreText, "Best : 1234567");
  SetLabel(manager->leaderBoardText, Widest(TextKey::LeaderBoardText, offline));
  SetLabel(LabelOf("MyScoreTitleText"), Widest(TextKey::MyScoreText));
  SetLabel(LabelOf("WorldRankTitleText"), Widest(TextKey::WorldRankText));
  SetLabel(manager->WorldRankText, "1234567");
  Frames(2);
  Shoot("play", true);

  auto* pause = mt::GameObject::Find("Canvas")->GetComponent<PausePanel>();
  pause->Pause();
  SetLabel(LabelOf("ResumeBtn Label"), Widest(TextKey::ResumeText));
  Frames(2);
  Shoot("pause", false);
  pause->Resume();

  manager->GameOver();
  Seconds(8);
  ASSERT_TRUE(manager->endGroup->activeInHierarchy());
  const std::string score = manager->scoreText->text();
  EXPECT_EQ(score.size(), 7u);
  SetLabel(manager->subScoreText, Widest(TextKey::MyScoreText, " : " + score));
  SetLabel(manager->bestScoreText, Widest(TextKey::MyBestScoreText, " : " + score));
  SetLabel(LabelOf("LoginBtn Label"), Widest(TextKey::LeaderBoardText));
  SetLabel(LabelOf("TryAginBtn Label"), Widest(TextKey::RestartText));
  SetLabel(LabelOf("ErrorText"), Widest(TextKey::LeaderBoardErrorText));
  Frames(2);
  Shoot("end", false);
  // Nothing of the scene shows through or stands under the panel: the card is opaque and the
  // characters, who would stand behind the title or the ribbon, are gone while it shows.
  const mt::Image* card = mt::GameObject::Find("ScoreWindow")->GetComponent<mt::Image>();
  EXPECT_EQ(card->color().a, 1.0f);
  EXPECT_EQ(mt::GameObject::Find("girl_sd"), nullptr);
  EXPECT_EQ(mt::GameObject::Find("girl_child"), nullptr);
  // The old best and the new one stand inside the card, under the best line.
  const mt::Text* previous = LabelOf("PreviousBest");
  ASSERT_NE(previous, nullptr);
  EXPECT_FALSE(previous->text().empty());
  auto box = [](const char* name) {
    const auto c = mt::RectTransform::Of(mt::GameObject::Find(name))->GetWorldCorners();
    return mt::Rect{c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
  };
  EXPECT_TRUE(Inside(box("PreviousBest"), box("ScoreWindow"), 0)) << Describe(box("PreviousBest"));
  EXPECT_GE(box("PreviousBest").yMin(), box("ScoreWindow").yMin() + 4) << "clear of the card's bottom edge";
  EXPECT_FALSE(Overlap(box("PreviousBest"), box("BestScoreText"), 1));
}

// The title once its intro has played and its buttons are open, with the longest
// touch-to-start words of any language.
TEST_P(ScreenLayoutTest, TheTitleFitsTheScreen) {
  Frames(3);
  app->scenes().LoadScene(TitleScene::name);
  Seconds(5);
  mt::GameObject* pad = mt::GameObject::Find("TouchPad");
  ASSERT_NE(pad, nullptr);
  ASSERT_TRUE(pad->activeInHierarchy()) << "the title's buttons have opened";
  SetLabel(LabelOf("StartTouchText"), Widest(TextKey::StartTouchText));
  Frames(2);
  Shoot("title", false, 2);

  // The girl peeks over the logo on every shape: her head stands above its top edge.
  mt::Camera* camera = mt::Camera::main();
  const auto girl = mt::GameObject::Find("girl_sd")->GetComponent<mt::SpriteRenderer>()->bounds();
  const auto logo = mt::RectTransform::Of(mt::GameObject::Find("Logo"))->GetWorldCorners();
  const float girlTop = camera->WorldToScreenPoint(girl.max()).y;
  const float girlBottom = camera->WorldToScreenPoint(girl.min()).y;
  EXPECT_GT(girlTop - logo[2].y, 0.5f * (girlTop - girlBottom)) << "no more than half of her hides behind the logo";
  // The water reaches down to the sand, or past the screen's foot: no band of paler sea between.
  const auto* water = mt::GameObject::Find("Water")->GetComponent<mt::Water2D>();
  const auto* backdrop = mt::GameObject::Find("Background");
  const float sandTop = backdrop->transform().position().y - 7 * backdrop->transform().localScale.y;
  const float screenFoot = camera->transform().position().y - camera->orthographicSize;
  EXPECT_LE(water->area().yMin(), std::max(sandTop, screenFoot) + 0.01f);
}

std::vector<Screen> AllScreens() {
  const int sizes[][2] = {{540, 1200}, {1080, 2400}, {1080, 2340}, {1440, 3200}, {1080, 1920},
                          {720, 1280},  {720, 1600},  {1200, 1920}, {1536, 2048}, {768, 1024},
                          {800, 1280},  {1668, 2388}, {2048, 1536}};
  std::vector<Screen> screens;
  for (const auto& size : sizes) {
    screens.push_back({size[0], size[1], false});
    screens.push_back({size[0], size[1], true});
  }
  return screens;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(AllScreens()),
                         [](const auto& info) { return info.param.name(); });

}  // namespace
}  // namespace mergetide::testing
