/*
 * Checks the title scene's intro and its language refresh on a running app. The fixture loads the
 * scene through TitleRun, finds the one controller and adds listeners that note the engine time of
 * each cover opening and each ready signal. The tests then step frames or seconds and compare
 * those times, and the controller's own objects, with what the intro or the refresh should leave
 * behind.
 */
#include "ui/MotionGraphicController.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/GameObject.h"
#include "core/Time.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "localization/Language.h"
#include "scenes/TitleRun.h"
#include "services/LocalizedTextStore.h"
#include "shell/EventManager.h"
#include "shell/SandToast.h"
#include "shell/VersionServer.h"

namespace mergetide {
namespace {

using testing::TitleRun;

class MotionGraphicControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.Load();
    auto found = mt::GameObject::FindObjectsOfType<MotionGraphicController>();
    ASSERT_EQ(found.size(), 1u);
    motion = found.front();
    // Only a raise with true is noted, so a raise with false leaves openedAt as it is.
    EventManager::instance->loadingSqureControl.AddListener([this](bool open) {
      if (open) openedAt.push_back(mt::Time::time());
    });
    EventManager::instance->gameTitleReady.AddListener([this] { readyAt.push_back(mt::Time::time()); });
  }

  testing::VersionServer server;
  // Must stay below server: its initializer calls server.Url(), and members are built in the order
  // of declaration and destroyed in reverse.
  TitleRun run{server.Url()};
  MotionGraphicController* motion = nullptr;
  std::vector<double> openedAt;
  std::vector<double> readyAt;
};

TEST_F(MotionGraphicControllerTest, TheIntroOpensTheCoverAfterOneSecondThenSignalsReadyWithLogoAndBoxInPlace) {
  const double started = mt::Time::time();
  // The logo waits above its place, out of sight, and the box is not there yet.
  const float rest = motion->logo->anchoredPosition().y - motion->dropHeight;
  run.app->RunFrame();
  EXPECT_FLOAT_EQ(motion->logo->anchoredPosition().y, rest + motion->dropHeight);
  EXPECT_EQ(motion->startBox->localScale.x, 0);

  run.app->RunSeconds(4);
  ASSERT_EQ(openedAt.size(), 1u);
  // The 0.05 s leaves room for the event landing on a frame rather than exactly on the second.
  EXPECT_NEAR(openedAt[0] - started, 1.0, 0.05);
  ASSERT_EQ(readyAt.size(), 1u);
  EXPECT_GT(readyAt[0], openedAt[0] + motion->dropSeconds - 0.05) << "ready only once the logo has settled";
  EXPECT_EQ(TitleRun::TraceCount("title_ready"), 1);
  EXPECT_TRUE(motion->titleReady());
  EXPECT_NEAR(motion->logo->anchoredPosition().y, rest, 10) << "it floats gently about its place";
  EXPECT_NEAR(motion->startBox->localScale.x, 1, 0.05);
}

TEST_F(MotionGraphicControllerTest, ClosingTheOptionsWindowRefreshesTheTitleInTheNewLanguage) {
  mt::LocalizedTextStore& texts = run.app->Get<mt::LocalizedTextStore>();
  EXPECT_EQ(motion->startTouchText->text(), "Touch to Start");
  texts.SetCurrentLanguage(mt::SystemLanguage::Korean);
  run.app->RunFrame();
  EXPECT_EQ(motion->startTouchText->text(), "Touch to Start") << "only the options window's close refreshes";
  EventManager::instance->InvokeOptionClose();
  EXPECT_EQ(motion->startTouchText->text(), "화면을 터치해서 시작하세요");
  EXPECT_LT(motion->startTouchText->fontSize(), 64) << "Korean takes its own, smaller size";
  EXPECT_EQ(motion->sandToast->noInternet, texts.GetText("NoInternetText"));

  // Switched off, it no longer listens.
  texts.SetCurrentLanguage(mt::SystemLanguage::English);
  motion->SetEnabled(false);
  EventManager::instance->InvokeOptionClose();
  // The store is back on English here, so a controller that still listened would have put "Touch
  // to Start" back.
  EXPECT_EQ(motion->startTouchText->text(), "화면을 터치해서 시작하세요");
}

}  // namespace
}  // namespace mergetide
