// The options window, its credits, the leaderboard view, the pause panel and the end panel
// drawn headless in each of the eight languages: every label's words fit its box and every
// glyph is in the font. Each language's run leaves a strip of its five pictures under the
// build folder and (re)writes screens/panels-contact-sheet.png from every strip there, so the
// run that ends last leaves the whole sheet.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Trace.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "localization/GameTexts.h"
#include "platform/store/TempDir.h"
#include "play/GameManager.h"
#include "render/PngWriter.h"
#include "render/SceneRenderer.h"
#include "render/SoftwareRenderTarget.h"
#include "render/Sprite.h"
#include "scenes/MainScene.h"
#include "scenes/OptionWindowContent.h"
#include "scenes/UiBuilder.h"
#include "services/LeaderboardService.h"
#include "services/SystemLanguage.h"
#include "ui/LeaderboardView.h"
#include "ui/OptionWindowController.h"
#include "ui/PausePanel.h"
#include "support/BuildPaths.h"

namespace mergetide {
namespace {

constexpr int kWidth = 540, kHeight = 1200;  // the game's default screen
constexpr int kThumbWidth = 270, kThumbHeight = 600;
constexpr int kCaption = 40;
constexpr int kScreens = 5;

const Language kLanguages[] = {Language::Korean, Language::English, Language::Japanese, Language::Chinese,
                               Language::French, Language::German,  Language::Spanish,  Language::Russian};

// A copy of the picture as a sprite, for drawing it again scaled down.
std::shared_ptr<mt::Sprite> SpriteOf(const mt::SoftwareRenderTarget& picture) {
  auto sprite = mt::Sprite::Create("shot", picture.width(), picture.height());
  sprite->pixels = picture.pixels();
  return sprite;
}

// The play scene with the options window over all of it (the title is not built yet).
void BuildMainWithOptions(mt::Scene& scene) {
  MainScene::Build(scene);
  for (const auto& root : scene.roots()) {
    if (root->name == "Canvas") OptionWindowContent::AddTo(UiBuilder::Fill(root.get(), "OptionsArea").gameObject());
  }
}

class PanelScreensTest : public ::testing::TestWithParam<Language> {
 protected:
  void TearDown() override { mt::Log::SetEcho(true); }

  static std::string NameOf(Language language) {
    return std::string(mt::SystemLanguageName(static_cast<mt::SystemLanguage>(language)));
  }
  static std::filesystem::path Folder() { return std::filesystem::path(MERGETIDE_BUILD_DIR) / "screens"; }

  // Draws the scenes as they stand and checks every drawn label; the picture joins the strip.
  void Shoot(const std::string& screen) {
    renderer->Render(*target);
    const std::string where = NameOf(GetParam()) + " " + screen;
    int drawn = 0;
    for (mt::Text* label : mt::GameObject::FindObjectsOfType<mt::Text>()) {
      if (!label->isActiveAndEnabled() || label->text().empty() || label->color().a <= 0) continue;
      const mt::Vec2 extent = renderer->LabelExtent(*label);
      const mt::Rect box = label->rectTransform()->rect();
      const std::string name = where + " '" + label->gameObject().name + "' (\"" + label->text() + "\")";
      if (extent.x <= 0) {
        ADD_FAILURE() << name << ": not drawn";
        continue;
      }
      ++drawn;
      EXPECT_TRUE(extent.x <= box.width + 1 && extent.y <= box.height + 1)
          << name << ": " << extent.x << " x " << extent.y << " of words in a " << box.width << " x " << box.height
          << " box";
      EXPECT_TRUE(renderer->text().Covers(label->text())) << name << ": a glyph is missing from the font";
      for (int key = 0; TextKeyName(static_cast<TextKey>(key)) != "Unknown"; ++key) {
        EXPECT_EQ(label->text().find(TextKeyName(static_cast<TextKey>(key))), std::string::npos) << name << ": shows a key";
      }
    }
    EXPECT_GT(drawn, 3) << where;
    shots.push_back({where, SpriteOf(*target)});
  }

  // Lets game time pass in coarse frames, where nothing is looked at.
  void Wait(double seconds) {
    for (double passed = 0; passed < seconds; passed += 0.05) app->RunFrame(0.05);
  }

  // This language's pictures side by side at half size, each with its name above it.
  std::unique_ptr<mt::SoftwareRenderTarget> Strip() {
    auto made = std::make_unique<mt::SoftwareRenderTarget>(kThumbWidth, kScreens * (kThumbHeight + kCaption));
    mt::SoftwareRenderTarget& strip = *made;
    strip.Clear({0.93f, 0.95f, 0.98f, 1});
    for (int i = 0; i < static_cast<int>(shots.size()); ++i) {
      const float bottom = static_cast<float>(strip.height() - (i + 1) * (kThumbHeight + kCaption));
      strip.DrawImage(shots[static_cast<std::size_t>(i)].picture, {0, bottom}, {kThumbWidth, 0}, {0, kThumbHeight},
                      mt::Color::White());
      if (auto caption = renderer->text().Render(shots[static_cast<std::size_t>(i)].name, 24, kThumbWidth,
                                                 mt::TextAnchor::MiddleCenter)) {
        strip.DrawImage(caption, {8, bottom + kThumbHeight + 6}, {static_cast<float>(caption->width), 0},
                        {0, static_cast<float>(caption->height)}, mt::Color{0.18f, 0.22f, 0.32f, 1});
      }
    }
    return made;
  }

  // Keeps this language's strip (raw pixels, written whole or not at all) and writes the sheet
  // of every strip there is, in the languages' order.
  void WriteSheet() {
    namespace fs = std::filesystem;
    fs::create_directories(Folder() / "strips");
    const std::unique_ptr<mt::SoftwareRenderTarget> made = Strip();
    const mt::SoftwareRenderTarget& strip = *made;
    const fs::path mine = Folder() / "strips" / (NameOf(GetParam()) + ".rgba");
    const fs::path partial = fs::path(mine.string() + ".part" + std::to_string(::getpid()));
    {
      std::ofstream out(partial, std::ios::binary);
      out.write(reinterpret_cast<const char*>(strip.pixels().data()), static_cast<std::streamsize>(strip.pixels().size()));
    }
    fs::rename(partial, mine);

    mt::SoftwareRenderTarget sheet(static_cast<int>(std::size(kLanguages)) * kThumbWidth, strip.height());
    sheet.Clear({0.93f, 0.95f, 0.98f, 1});
    for (std::size_t column = 0; column < std::size(kLanguages); ++column) {
      std::ifstream in(Folder() / "strips" / (NameOf(kLanguages[column]) + ".rgba"), std::ios::binary);
      std::vector<std::uint8_t> pixels{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (pixels.size() != strip.pixels().size()) continue;  // that language has not run yet
      auto picture = mt::Sprite::Create("strip", strip.width(), strip.height());
      picture->pixels = std::move(pixels);
      sheet.DrawImage(picture, {static_cast<float>(column) * kThumbWidth, 0},
                      {static_cast<float>(kThumbWidth), 0}, {0, static_cast<float>(strip.height())}, mt::Color::White());
    }
    std::string error;
    const fs::path sheetPath = Folder() / "panels-contact-sheet.png";
    const fs::path sheetPartial = fs::path(sheetPath.string() + ".part" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(mt::PngWriter::Write(sheet, sheetPartial.string(), error)) << error;
    fs::rename(sheetPartial, sheetPath);
  }

  struct Shot {
    std::string name;
    std::shared_ptr<mt::Sprite> picture;
  };
  std::unique_ptr<mt::Application> app;
  std::unique_ptr<mt::SceneRenderer> renderer;
  std::unique_ptr<mt::SoftwareRenderTarget> target;
  std::vector<Shot> shots;
};

TEST_P(PanelScreensTest, EveryLabelFitsItsBoxWithEveryGlyph) {
  mt::Log::SetEcho(false);
  mt::testing::TempDir dir;
  mt::ApplicationConfig config;
  config.seed = 5;
  config.dataDir = dir.path();
  config.version = "0.1.0";
  app = std::make_unique<mt::Application>(config);
  renderer = std::make_unique<mt::SceneRenderer>();
  if (renderer->text().fontPath().find("NotoSansCJK") == std::string::npos) GTEST_SKIP() << "Noto Sans CJK is not installed";
  target = std::make_unique<mt::SoftwareRenderTarget>(kWidth, kHeight);
  mt::ScriptedInput& input = app->Get<mt::Input>().UseScriptedInput();
  input.SetScreenSize(kWidth, kHeight);
  input.SetSafeArea({0, 0, kWidth, kHeight});
  GameTexts::SetCurrent(GetParam());
  app->scenes().Register(MainScene::name, BuildMainWithOptions);
  app->scenes().LoadScene(MainScene::name);
  Wait(2);  // the cover opens

  auto controllers = mt::GameObject::FindObjectsOfType<OptionWindowController>();
  ASSERT_EQ(controllers.size(), 1u);
  OptionWindowController& options = *controllers[0];
  options.Open();
  app->RunFrames(2);
  Shoot("options");
  options.ShowCredits();
  app->RunFrames(2);
  Shoot("credits");
  options.Close();
  mt::LeaderboardService::Current().ShowLeaderboardsUI();
  app->RunFrames(2);
  Shoot("leaderboard");
  for (LeaderboardView* view : mt::GameObject::FindObjectsOfType<LeaderboardView>()) view->Close();

  GameManager& manager = *mt::GameObject::FindObjectsOfType<GameManager>().front();
  PausePanel& pause = *mt::GameObject::FindObjectsOfType<PausePanel>().front();
  manager.GameStart();
  app->RunFrames(10);
  pause.Pause();
  app->RunFrames(2);
  Shoot("pause");
  pause.Resume();
  manager.GameOver();
  for (int i = 0; i < 200 && !manager.endGroup->activeSelf(); ++i) Wait(0.05);
  Wait(1);
  Shoot("end");
  ASSERT_EQ(static_cast<int>(shots.size()), kScreens);

  // The longest and the shortest words at full size too, to look at closely.
  if (GetParam() == Language::Russian || GetParam() == Language::Japanese) {
    renderer->Render(*target);
    std::filesystem::create_directories(Folder());  // this language may be the first to finish
    std::string error;
    EXPECT_TRUE(mt::PngWriter::Write(*target, (Folder() / (NameOf(GetParam()) + "-end.png")).string(), error)) << error;
  }
  WriteSheet();
}

INSTANTIATE_TEST_SUITE_P(Languages, PanelScreensTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return std::string(mt::SystemLanguageName(static_cast<mt::SystemLanguage>(info.param)));
                         });

}  // namespace
}  // namespace mergetide
