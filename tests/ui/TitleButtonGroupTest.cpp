/*
 * Checks how the title's option and advert buttons open once the title is ready, and what the
 * advert button says. The fixture fixes the screen at 1080 x 1920 and waits until the canvas has
 * been measured, since all expected sizes derive from its height. The tests then wait for the
 * ready signal or for the touch area, whose switching on marks the end of the opening.
 */
#include "ui/TitleButtonGroup.h"

#include <gtest/gtest.h>

#include "core/GameObject.h"
#include "gui/RectTransform.h"
#include "scenes/TitleRun.h"
#include "shell/EventManager.h"
#include "shell/VersionServer.h"
#include "ui/CanvasManager.h"

namespace mergetide {
namespace {

using testing::TitleRun;

class TitleButtonGroupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A 1080 x 1920 screen: the canvas is exactly the reference, 1920 high.
    run.input->SetScreenSize(1080, 1920);
    run.Load();
    auto groups = mt::GameObject::FindObjectsOfType<TitleButtonGroup>();
    ASSERT_EQ(groups.size(), 1u);
    group = groups.front();
    // The canvas height isn't known right after loading, so frames run until CanvasManager exists
    // and has measured it.
    ASSERT_TRUE(run.RunUntil([] { return CanvasManager::instance && CanvasManager::instance->canvasHeight > 0; }, 1));
    ASSERT_FLOAT_EQ(CanvasManager::instance->canvasHeight, 1920);
  }

  testing::VersionServer server;
  TitleRun run{server.Url()};
  TitleButtonGroup* group = nullptr;
};

TEST_F(TitleButtonGroupTest, ButtonsOpenSidewaysToSquaresOfEightPercentOfTheCanvasHeight) {
  // Nothing shows before the title is ready.
  EXPECT_EQ(group->OptionBtn->sizeDelta(), (mt::Vec2{0, 0}));
  ASSERT_TRUE(run.RunUntil([] { return TitleRun::TraceCount("title_ready") > 0; }, 5));

  // At the raise: full height, zero width, icons at their final size; hanging from the safe area's top.
  EXPECT_FLOAT_EQ(group->buttonSize, 153.6f);
  // Less than 1 rather than exactly 0, as the opening may already have moved a little by the time
  // the trace line is seen.
  EXPECT_LT(group->OptionBtn->sizeDelta().x, 1);
  EXPECT_FLOAT_EQ(group->OptionBtn->sizeDelta().y, 153.6f);
  EXPECT_FLOAT_EQ(group->AdBtn->sizeDelta().y, 153.6f);
  EXPECT_FLOAT_EQ(group->OptionIcon->sizeDelta().x, 92.16f);
  EXPECT_FLOAT_EQ(group->AdIcon->sizeDelta().y, 92.16f);
  const float top = group->SafeArea->anchorMax().y;
  EXPECT_EQ(group->OptionBtn->anchorMin(), (mt::Vec2{1, top}));
  // With the pivot at the top right corner, that corner stays put and the button widens to the
  // left.
  EXPECT_EQ(group->OptionBtn->pivot(), (mt::Vec2{1, 1}));
  EXPECT_EQ(group->AdBtn->anchorMax(), (mt::Vec2{0, top}));
  EXPECT_EQ(group->AdBtn->pivot(), (mt::Vec2{1, 1}));

  // Half-way the buttons are still opening and the touch area is off.
  run.app->RunSeconds(0.25);
  EXPECT_GT(group->AdBtn->sizeDelta().x, 0);
  EXPECT_LT(group->AdBtn->sizeDelta().x, 153.6f);
  EXPECT_FALSE(group->TouchPad->activeSelf());

  // Open: squares, and the touch area takes touches.
  run.app->RunSeconds(0.3);
  // By now 0.55 s have passed since the signal, enough for both widths to reach their full size.
  for (mt::RectTransform* button : {group->OptionBtn, group->AdBtn}) {
    EXPECT_FLOAT_EQ(button->sizeDelta().x, 153.6f);
    EXPECT_FLOAT_EQ(button->sizeDelta().y, 153.6f);
  }
  EXPECT_TRUE(group->TouchPad->activeSelf());
}

TEST_F(TitleButtonGroupTest, EachReadySignalOpensThemAgainFromZeroWidth) {
  ASSERT_TRUE(run.RunUntil([&] { return group->TouchPad->activeSelf(); }, 6));
  EventManager::instance->InvokeGameTitleReady();
  // No frame has run since the raise, so the width is reset inside the event call itself.
  EXPECT_FLOAT_EQ(group->OptionBtn->sizeDelta().x, 0);
  run.app->RunSeconds(0.6);
  EXPECT_FLOAT_EQ(group->OptionBtn->sizeDelta().x, 153.6f);
}

TEST_F(TitleButtonGroupTest, ADisabledGroupNoLongerListens) {
  ASSERT_TRUE(run.RunUntil([&] { return group->TouchPad->activeSelf(); }, 6));
  group->SetEnabled(false);
  EventManager::instance->InvokeGameTitleReady();
  // A group that still listened would have a width of 0 here, as the test above shows.
  EXPECT_FLOAT_EQ(group->OptionBtn->sizeDelta().x, 153.6f);
}

TEST_F(TitleButtonGroupTest, TheAdvertButtonSaysThisVersionShowsNoAdverts) {
  ASSERT_TRUE(run.RunUntil([&] { return group->TouchPad->activeSelf(); }, 6));
  run.PressOn("AdBtn");
  run.Release();
  // Exactly one toast, so a press and release counts as a single tap.
  ASSERT_EQ(run.toasts->toasts.size(), 1u);
  EXPECT_EQ(run.toasts->toasts[0].first, "This version shows no ads.");
  EXPECT_EQ(TitleRun::TraceCount("scene_change_asked"), 0) << "the button is above the touch area";
}

}  // namespace
}  // namespace mergetide
