/*
 * Runs the title scene headless and checks its words in eight languages, the stacking of its
 * canvas children and one trip through the options window. Each run is a fresh TitleRun, which
 * owns the application, so object pointers found in a scene hold only while that run lives. Input
 * goes in as pointer presses on named objects, and the outcome is read from the scene's objects,
 * the captured trace and the recorded toasts.
 */
#include "scenes/TitleScene.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameObject.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/Language.h"
#include "localization/TextKey.h"
#include "render/TextRasterizer.h"
#include "scenes/TitleRun.h"
#include "services/LocalizedTextStore.h"
#include "shell/SandToast.h"
#include "shell/VersionServer.h"
#include "ui/MotionGraphicController.h"
#include "ui/OptionWindowController.h"

namespace mergetide {
namespace {

using testing::TitleRun;

// These values are cast straight to mt::SystemLanguage below, so both enums must give these
// languages the same numbers.
const Language kLanguages[] = {Language::Chinese, Language::English, Language::French,  Language::German,
                               Language::Japanese, Language::Korean, Language::Russian, Language::Spanish};

// The label's text drawn at its size on one line fits inside its rectangle.
void ExpectFits(mt::TextRasterizer& font, const mt::Text& label) {
  SCOPED_TRACE(label.gameObject().name + ": " + label.text());
  EXPECT_TRUE(font.Covers(label.text())) << "a glyph is missing";
  auto picture = font.Render(label.text(), label.fontSize(), 0, mt::TextAnchor::MiddleCenter);
  // A failed ASSERT leaves only this helper, before the picture is read; the calling test goes on
  // with its next check.
  ASSERT_TRUE(picture);
  const mt::Rect box = label.rectTransform()->rect();
  EXPECT_LE(picture->width, box.width);
  EXPECT_LE(picture->height, box.height);
}

TEST(TitleSceneTest, EveryTitleWordIsTranslatedHasItsGlyphsAndFitsItsBoxInEveryLanguage) {
  mt::TextRasterizer font;
  // Glyph coverage and text sizes depend on the font, so the measurements count only with this
  // one. The skip ends the whole test before any language is tried.
  if (font.fontPath().find("NotoSansCJK") == std::string::npos) GTEST_SKIP() << "Noto Sans CJK is not installed";
  for (Language language : kLanguages) {
    SCOPED_TRACE(static_cast<int>(language));
    // A new application for each language, so nothing carries over from the one before. No server
    // is started here, and none of the checks waits for an answer.
    TitleRun run("http://127.0.0.1:9");
    mt::LocalizedTextStore& texts = run.app->Get<mt::LocalizedTextStore>();
    // Must come before Load: the start label does not follow a later language change by itself, as
    // the options window test below shows.
    texts.SetCurrentLanguage(static_cast<mt::SystemLanguage>(language));
    run.Load();
    run.app->RunFrames(2);
    auto* motion = mt::GameObject::FindObjectsOfType<MotionGraphicController>().front();
    ASSERT_NE(motion->startTouchText, nullptr);
    EXPECT_EQ(motion->startTouchText->text(), texts.GetText(TextKeyName(TextKey::StartTouchText)));
    ExpectFits(font, *motion->startTouchText);
    for (const char* logo : {"LogoText", "LogoShadow"}) {
      mt::GameObject* object = mt::GameObject::Find(logo);
      ASSERT_NE(object, nullptr);
      ExpectFits(font, *object->GetComponent<mt::Text>());
    }
    // The toasts' words: real words with every glyph.
    for (TextKey key : {TextKey::NoInternetText, TextKey::LowerVersionText, TextKey::NoAdsNoticeText}) {
      const std::string word = texts.GetText(TextKeyName(key));
      EXPECT_TRUE(texts.HasText(TextKeyName(key), static_cast<mt::SystemLanguage>(language))) << word;
      EXPECT_TRUE(font.Covers(word)) << word;
    }
    // The toast component holds its own copies of these two words, so they are compared with the
    // store separately.
    EXPECT_EQ(motion->sandToast->noInternet, texts.GetText(TextKeyName(TextKey::NoInternetText)));
    EXPECT_EQ(motion->sandToast->lowerVersion, texts.GetText(TextKeyName(TextKey::LowerVersionText)));
  }
}

TEST(TitleSceneTest, TheTouchAreaLiesUnderTheButtonsAndTheSafeAreaOverThemAndItStartsOff) {
  TitleRun run("http://127.0.0.1:9");
  run.Load();
  mt::GameObject* canvas = mt::GameObject::Find("Canvas");
  ASSERT_NE(canvas, nullptr);
  // -1 stands for a child that was not found. It also fails the comparisons: with the pad at 0 and
  // no option button, 0 < -1 is false.
  int pad = -1, options = -1, advert = -1, safeArea = -1;
  for (int i = 0; i < static_cast<int>(canvas->children().size()); ++i) {
    const std::string& name = canvas->children()[static_cast<std::size_t>(i)]->name;
    if (name == "TouchPad") pad = i;
    if (name == "OptionBtn") options = i;
    if (name == "AdBtn") advert = i;
    if (name == "SafeArea") safeArea = i;
  }
  ASSERT_GE(pad, 0);
  // Later children lie over earlier ones and get a press first, so a lower index means further
  // underneath.
  EXPECT_LT(pad, options) << "the buttons take their own presses";
  EXPECT_LT(pad, advert);
  EXPECT_GT(safeArea, options) << "the options window, in the safe area, covers the buttons";
  EXPECT_GT(safeArea, advert);
  EXPECT_FALSE(canvas->children()[static_cast<std::size_t>(pad)]->activeSelf());
  EXPECT_NE(mt::GameObject::Find("AndroidToast"), nullptr) << "placed, so the first refused press shows its toast";
}

TEST(TitleSceneTest, TheOptionsButtonOpensTheWindowWhichTakesThePressesAndItsCloseRefreshesTheTitle) {
  testing::VersionServer server;
  TitleRun run(server.Url());
  run.Load();
  // Gives the version check up to six seconds of game time, so that the presses below come after
  // it.
  ASSERT_TRUE(run.RunUntil([] { return TitleRun::TraceCount("version_checked") > 0; }, 6));
  auto windows = mt::GameObject::FindObjectsOfType<OptionWindowController>();
  ASSERT_EQ(windows.size(), 1u);
  OptionWindowController* options = windows.front();
  // A click takes two frames: PressOn runs one with the pointer down, Release one with it up. The
  // window is checked only after both.
  run.PressOn("OptionBtn");
  run.Release();
  ASSERT_TRUE(options->isOpen());

  // A touch in the window's middle, where the start box lies below it, starts nothing.
  run.PressOn("StartBox");
  run.Release();
  // The press was aimed at the start box's own middle, so no scene change and no toast means that
  // the open window took it.
  EXPECT_EQ(TitleRun::TraceCount("scene_change_asked"), 0);
  EXPECT_TRUE(run.toasts->toasts.empty());

  // Korean chosen, then closed: the touch-to-start words follow.
  options->ChangeLanguage("KR");
  auto* motion = mt::GameObject::FindObjectsOfType<MotionGraphicController>().front();
  // Choosing a language leaves the title's label as it was; only closing the window refreshes it.
  EXPECT_EQ(motion->startTouchText->text(), "Touch to Start");
  run.PressOn("OptionCloseBtn");
  run.Release();
  EXPECT_FALSE(options->isOpen());
  EXPECT_EQ(motion->startTouchText->text(), "화면을 터치해서 시작하세요");
  run.PressOn("StartBox");
  // The same spot now works, and on the press itself, as the pointer has not been released.
  // Counting event and scene together shows that the one request is for Main.
  EXPECT_EQ(TitleRun::TraceCount("\"event\":\"scene_change_asked\",\"scene\":\"Main\""), 1);
}

}  // namespace
}  // namespace mergetide
