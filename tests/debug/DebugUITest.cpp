#include "debug/DebugUI.h"

#include <gtest/gtest.h>

#include "debug/DebugUI2.h"
#include "gui/InputField.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/OnlineSession.h"

namespace mergetide::testing {
namespace {

/// The play scene with --debug, its game service offline.
class DebugUITest : public PlaySession {
 protected:
  void Configure(mt::ApplicationConfig& config) override { config.debugPanels = true; }
  DebugUI& Panel() { return *mt::GameObject::FindObjectsOfType<DebugUI>().front(); }
  const std::string& Message() { return Panel().debugText->text(); }
};

TEST_F(DebugUITest, OfflineTheFirstFrameSaysLoginFailedInRed) {
  EXPECT_EQ(Message(), "login failed!");
  EXPECT_EQ(Panel().debugText->color(), (mt::Color{1, 0, 0, 1}));
  for (mt::Text* line : Panel().top5Texts) EXPECT_EQ(line->text(), "");
}

TEST_F(DebugUITest, TheSquareTogglesAndSaysItsState) {
  DebugUI& panel = Panel();
  panel.squreObj->SetActive(true);
  panel.DebugSqureOnOff();
  EXPECT_FALSE(panel.squreObj->activeSelf());
  EXPECT_EQ(Message(), "Squre : False");
  EXPECT_EQ(panel.debugText->color(), (mt::Color{1, 0, 1, 1}));
  panel.DebugSqureOnOff();
  EXPECT_TRUE(panel.squreObj->activeSelf());
  EXPECT_EQ(Message(), "Squre : True");
}

TEST_F(DebugUITest, SetScoreTakesAWholeIntegerOnlyAndItsMessageLasts2Point5Seconds) {
  DebugUI& panel = Panel();
  Seconds(3);  // the first frame's message is gone
  panel.inputField->SetText("1234");
  panel.SetScore();
  EXPECT_EQ(static_cast<int>(manager->score), 1234);
  EXPECT_EQ(Message(), "Set Score : 1234");
  EXPECT_EQ(panel.debugText->color(), (mt::Color{1, 0, 1, 1}));
  Seconds(2.4);
  EXPECT_EQ(Message(), "Set Score : 1234");
  Seconds(0.2);
  EXPECT_EQ(Message(), "");

  for (const char* bad : {"12a", "", "3000000000", "1.5"}) {
    panel.inputField->SetText(bad);
    panel.SetScore();
    EXPECT_EQ(static_cast<int>(manager->score), 1234) << bad;
    EXPECT_EQ(Message(), "") << bad;
  }
}

TEST_F(DebugUITest, ASecondMessageReplacesTheFirstAndEmpties2Point5SecondsLater) {
  DebugUI& panel = Panel();
  panel.ShowMessage("first", LogColor::green);
  Seconds(2);
  panel.ShowMessage("second", LogColor::red);
  Seconds(1);
  EXPECT_EQ(Message(), "second");
  Seconds(1.6);
  EXPECT_EQ(Message(), "");
}

TEST_F(DebugUITest, OfflineSubmitFailsWithItsCodeAndTop5FailsTheAuthentication) {
  DebugUI& panel = Panel();
  panel.SubmitScore();
  Frames(2);
  EXPECT_EQ(Message(), "Score Submit Failed!! : 1");
  EXPECT_EQ(panel.debugText->color(), (mt::Color{1, 0, 0, 1}));
  panel.GetTop5();
  Frames(2);
  EXPECT_EQ(Message(), "인증 실패");
}

TEST_F(DebugUITest, SetAdHeightMakesBothAdvertRectanglesThatHigh) {
  auto& panel2 = *mt::GameObject::FindObjectsOfType<DebugUI2>().front();
  const float width = panel2.AD_objRT->sizeDelta().x;
  panel2.inputField->SetText("150");
  panel2.SetAdHeight();
  EXPECT_EQ(panel2.AD_objRT->sizeDelta(), (mt::Vec2{width, 150}));
  EXPECT_EQ(panel2.AD_BackgroundRT->sizeDelta().y, 150);
  panel2.inputField->SetText("tall");
  panel2.SetAdHeight();
  EXPECT_EQ(panel2.AD_objRT->sizeDelta().y, 150);
}

/// The same panel with the game service on a fake server.
class OnlineDebugUITest : public OnlineSession {
 protected:
  void Configure(mt::ApplicationConfig& config) override { config.debugPanels = true; }
  void BeforeLoad() override {
    server.Seed("a", "Ann", 500);
    server.Seed("b", "Bo", 300);
    OnlineSession::BeforeLoad();
  }
  DebugUI& Panel() { return *mt::GameObject::FindObjectsOfType<DebugUI>().front(); }
};

TEST_F(OnlineDebugUITest, TopFiveLinesNameEachPlayerAndASubmitSaysItsScore) {
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  DebugUI& panel = Panel();
  manager->score = 400;
  panel.SubmitScore();
  ASSERT_TRUE(RunUntil([&] { return panel.debugText->text() == "Score Submit Success! : 400"; }));
  panel.GetTop5();
  ASSERT_TRUE(RunUntil([&] { return !panel.top5Texts[2]->text().empty(); }));
  EXPECT_EQ(panel.top5Texts[0]->text(), "Rank: 1, User : Ann, Score : 500");
  EXPECT_EQ(panel.top5Texts[1]->text(), "Rank: 2, User : " + service->localUserName() + ", Score : 400");
  EXPECT_EQ(panel.top5Texts[2]->text(), "Rank: 3, User : Bo, Score : 300");
  EXPECT_EQ(panel.debugText->text(), "Loaded 3 scores form leaderboard");
  EXPECT_TRUE(mt::Log::Contains(mt::LogLevel::Info, "Loaded 3 scores from leaderboard."));
  panel.GetPlayerRank();
  ASSERT_TRUE(RunUntil([&] { return panel.debugText->text() == "Rank : 2"; }));
  Look("debug-panel");
}

}  // namespace
}  // namespace mergetide::testing
