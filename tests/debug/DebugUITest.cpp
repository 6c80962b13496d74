/*
 * Drives the debug panels inside a running play scene, by calling their methods or by tapping the
 * screen, and reads the results from their texts, the game's score and the rectangles they resize.
 * Messages share one text line and empty after 2.5 seconds, so several tests first let the opening
 * message run out. Most of the tests run with the game service offline; the last one uses a fake
 * server and waits for its answers. The longest one checks that an open leaderboard view covers
 * the panel both in drawing and in taps.
 */
#include "debug/DebugUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Scene.h"
#include "core/SceneManager.h"
#include "debug/DebugUI2.h"
#include "gui/Button.h"
#include "gui/Canvas.h"
#include "gui/EventSystem.h"
#include "gui/Graphic.h"
#include "gui/InputField.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/OnlineSession.h"
#include "services/LeaderboardService.h"
#include "ui/LeaderboardView.h"

namespace mergetide::testing {
namespace {

/// The play scene with --debug, its game service offline.
class DebugUITest : public PlaySession {
 protected:
  void Configure(mt::ApplicationConfig& config) override { config.debugPanels = true; }
  DebugUI& Panel() { return *mt::GameObject::FindObjectsOfType<DebugUI>().front(); }
  const std::string& Message() { return Panel().debugText->text(); }

  // Walks up through the parents, starting with the object itself, so a root counts as under
  // itself. A null object gives false.
  static bool Under(const mt::GameObject* object, const mt::GameObject* root) {
    for (; object; object = object->parent()) {
      if (object == root) return true;
    }
    return false;
  }
  /// The middle of an object's rectangle in screen pixels.
  static mt::Vec2 Middle(mt::GameObject& object) {
    // Corners 0 and 2 lie opposite each other, so their average is the centre.
    auto corners = mt::RectTransform::Of(&object)->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  /// Presses and lets go at a point, a frame each.
  void TapAt(mt::Vec2 point) {
    input->SetPointer(point, true);
    // The press needs a frame of its own: without it the release would overwrite the pointer state
    // before the game had seen the press.
    Frames(1);
    input->SetPointer(point, false);
    Frames(1);
  }
};

TEST_F(DebugUITest, OfflineTheFirstFrameSaysLoginFailedInRed) {
  EXPECT_EQ(Message(), "login failed!");
  EXPECT_EQ(Panel().debugText->color(), (mt::Color{1, 0, 0, 1}));
  for (mt::Text* line : Panel().top5Texts) EXPECT_EQ(line->text(), "");
}

TEST_F(DebugUITest, TheSquareTogglesAndSaysItsState) {
  DebugUI& panel = Panel();
  // Starts from a known state, so the first toggle has to switch the square off.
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
  // The message lasts 2.5 s: still there at 2.4 s, gone at 2.4 + 0.2 = 2.6 s.
  Seconds(2.4);
  EXPECT_EQ(Message(), "Set Score : 1234");
  Seconds(0.2);
  EXPECT_EQ(Message(), "");

  // Trailing letters, nothing at all, a number above the int limit of 2147483647, and a fraction.
  // Each leaves the score at 1234 and shows no message.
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
  // Now 3 s after the first message, whose 2.5 s are over. If its timer still ran, it would have
  // emptied the line and taken the second message with it.
  Seconds(1);
  EXPECT_EQ(Message(), "second");
  // 2.6 s after the second message, just past its own 2.5 s.
  Seconds(1.6);
  EXPECT_EQ(Message(), "");
}

TEST_F(DebugUITest, OfflineSubmitFailsWithItsCodeAndTop5FailsTheAuthentication) {
  DebugUI& panel = Panel();
  panel.SubmitScore();
  // The failure is reported through the message line, which gets two frames to show it.
  Frames(2);
  EXPECT_EQ(Message(), "Score Submit Failed!! : 1");
  EXPECT_EQ(panel.debugText->color(), (mt::Color{1, 0, 0, 1}));
  panel.GetTop5();
  Frames(2);
  EXPECT_EQ(Message(), "인증 실패");
}

TEST_F(DebugUITest, SetAdHeightMakesBothAdvertRectanglesThatHigh) {
  auto& panel2 = *mt::GameObject::FindObjectsOfType<DebugUI2>().front();
  // Only the height may change, so the width is noted first and expected back unchanged.
  const float width = panel2.AD_objRT->sizeDelta().x;
  panel2.inputField->SetText("150");
  panel2.SetAdHeight();
  EXPECT_EQ(panel2.AD_objRT->sizeDelta(), (mt::Vec2{width, 150}));
  EXPECT_EQ(panel2.AD_BackgroundRT->sizeDelta().y, 150);
  // Text that is no number leaves the height set before, 150.
  panel2.inputField->SetText("tall");
  panel2.SetAdHeight();
  EXPECT_EQ(panel2.AD_objRT->sizeDelta().y, 150);
}

TEST_F(DebugUITest, TheLeaderboardViewIsDrawnOverThePanelAndTakesItsTaps) {
  LeaderboardView& view = *mt::GameObject::FindObjectsOfType<LeaderboardView>().front();
  mt::GameObject* square = Panel().squreObj;
  mt::GameObject& squareButton = *mt::GameObject::Find("SqureBtn");
  Seconds(3);  // the intro cover is open and the first message gone
  mt::LeaderboardService::Current().ShowLeaderboardsUI();
  Frames(2);
  ASSERT_TRUE(view.isOpen());

  // Drawn last of everything in the scene: the overlay's graphics close the draw order of its canvases.
  std::vector<const mt::GameObject*> drawn;
  for (mt::Canvas* canvas : mt::Canvas::RootCanvasesInDrawOrder()) {
    // Canvases of other scenes may be drawn later still, so only the active scene's are compared.
    if (&canvas->gameObject().scene() != app->scenes().activeScene()) continue;  // the cover, the toasts
    for (mt::Graphic* graphic : canvas->GraphicsInDrawOrder()) drawn.push_back(&graphic->gameObject());
  }
  // Finds the view's first graphic; from there to the end of the list nothing may belong to
  // anything else. With the panel's graphics at 0 to 9 and the view's from 10 on, first is 10, and
  // a panel graphic at 12 would fail.
  std::size_t first = 0;
  while (first < drawn.size() && !Under(drawn[first], view.panel)) ++first;
  // Without this a view that draws nothing would pass, since the loop below would have nothing to
  // check.
  ASSERT_LT(first, drawn.size()) << "the open view draws nothing";
  for (std::size_t i = first; i < drawn.size(); ++i) {
    EXPECT_TRUE(Under(drawn[i], view.panel)) << drawn[i]->name << " is drawn over the leaderboard view";
  }

  // Every control of the panel lies under the overlay, which is hit first there.
  int buttons = 0;
  for (mt::Button* button : mt::GameObject::FindObjectsOfType<mt::Button>()) {
    if (!Under(&button->gameObject(), &Panel().gameObject())) continue;
    ++buttons;
    // The first hit is the frontmost object, the one that decides who gets a tap at the button's
    // middle.
    const auto hits = app->Get<mt::EventSystem>().RaycastAll(Middle(button->gameObject()));
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(Under(hits.front().gameObject, view.panel)) << button->gameObject().name << " is hit first, not the view";
  }
  // Guards against a loop that found no buttons and so checked nothing.
  EXPECT_GE(buttons, 9);

  // A tap on the square's button goes to the view, not to the panel under it.
  ASSERT_FALSE(square->activeSelf());
  TapAt(Middle(squareButton));
  EXPECT_FALSE(square->activeSelf());
  // Had the button been reached, the line would read "Squre : True". It can be expected empty
  // because the opening message has run out.
  EXPECT_EQ(Message(), "");
  view.Close();
  Frames(1);
  // The same point with the view closed: this shows that the first tap was aimed right and that
  // the view held it back.
  TapAt(Middle(squareButton));
  EXPECT_TRUE(square->activeSelf()) << "with the view closed the same tap reaches the panel";
  EXPECT_EQ(Message(), "Squre : True");
}

/// The same panel with the game service on a fake server.
class OnlineDebugUITest : public OnlineSession {
 protected:
  void Configure(mt::ApplicationConfig& config) override { config.debugPanels = true; }
  void BeforeLoad() override {
    // Two rivals, placed so that the test's score of 400 falls between them.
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
  // Waits until the server has taken the score; asked sooner, the top five might come without it.
  ASSERT_TRUE(RunUntil([&] { return panel.debugText->text() == "Score Submit Success! : 400"; }));
  panel.GetTop5();
  // Ann, Bo and the player make three rows, so text in the third line means that the answer has
  // arrived.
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
