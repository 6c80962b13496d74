/*
 * Checks the sizes of the bar at the top of the play scene for a phone, a small phone and a
 * tablet. BeforeLoad sets the screen size, and LayOut can force a device class, adds a listener
 * and runs the frames in which the bar is laid out. The listener copies sizes at the moment the
 * completion event is raised, so a test can tell whether the event came after the sizing. Expected
 * values are worked out from the canvas size and the side of the square groups.
 */
#include "ui/TopUIGroup.h"

#include <cmath>
#include <optional>

#include "../play/PlaySession.h"
#include "gui/RectTransform.h"
#include "play/PreviewNextDongle.h"
#include "shell/EventManager.h"
#include "ui/CanvasManager.h"

namespace mergetide::testing {
namespace {

// The play scene on a screen of its own, its device class forced before the bar is laid out
// (which waits for the canvas to be measured, on the second frame).
class TopBarTest : public PlaySession {
 protected:
  // Reads width and height when called, so a derived fixture must set them before it calls this.
  void BeforeLoad() override { input->SetScreenSize(width, height); }

  // An empty value leaves the class that CanvasManager works out from the screen. Each test calls
  // this once, before running frames of its own, or the bar would be laid out before the class is
  // forced and the listener added.
  void LayOut(std::optional<DeviceType> forced) {
    if (forced) CanvasManager::instance->deviceType = *forced;
    group = mt::GameObject::FindObjectsOfType<TopUIGroup>().front();
    raised = 0;
    EventManager::instance->completeChangeTopUIHeight.AddListener([this] {
      ++raised;
      // Copied inside the raise, because a size read after Frames(3) would look right even if the
      // event had come too early.
      pauseSizeAtRaise = group->PauseButtonRT->sizeDelta();
      barHeightAtRaise = mt::RectTransform::Of(&group->gameObject())->rect().height;
    });
    Frames(3);
  }

  int width = 1080, height = 1920;
  TopUIGroup* group = nullptr;
  int raised = 0;
  mt::Vec2 pauseSizeAtRaise;
  float barHeightAtRaise = 0;
};

TEST_F(TopBarTest, APhoneAt1080x1920GetsA288BarOfThreeSquaresAndAFullWidthScoreWindow) {
  // Taken before the layout, to show later that a phone's groups are resized but not moved.
  const mt::Vec2 nextAt = mt::GameObject::FindObjectsOfType<TopUIGroup>().front()->NextDongleGroup->anchoredPosition();
  LayOut(DeviceType::phone);
  ASSERT_FLOAT_EQ(CanvasManager::instance->canvasHeight, 1920);
  ASSERT_FLOAT_EQ(CanvasManager::instance->canvasWidth, 1080);
  EXPECT_FLOAT_EQ(group->topHeightRatio, 0.15f);
  // The bar is 0.15 of the canvas height: 0.15 * 1920 = 288.
  EXPECT_FLOAT_EQ(mt::RectTransform::Of(&group->gameObject())->rect().height, 288);
  // Three squares of 288 need 864, which fits within 1026, so the side stays equal to the height
  // of the bar.
  EXPECT_FLOAT_EQ(group->groupSide, 288) << "864 is not more than 1026";
  for (mt::RectTransform* square : {group->NextDongleGroup, group->MyScoreGroup}) {
    EXPECT_EQ(square->sizeDelta(), (mt::Vec2{288, 288}));
  }
  EXPECT_EQ(group->NextDongleGroup->anchoredPosition(), nextAt) << "the groups keep their places";
  EXPECT_FLOAT_EQ(group->MyScoreWindowRT->offsetMin().x, 0);
  EXPECT_FLOAT_EQ(group->MyScoreWindowRT->offsetMax().x, 0);
  EXPECT_FLOAT_EQ(group->MyScoreWindowRT->rect().width, group->MyScoreGroupRT->rect().width);
  EXPECT_FLOAT_EQ(group->MyScoreTitleTextRT->anchoredPosition().y, -15);
  EXPECT_FLOAT_EQ(group->MaxScoreTextRT->anchoredPosition().y, -25);
}

TEST_F(TopBarTest, ASmallPhoneAt1080x1920GetsA480BarOf360SquaresAgainstTheEdges) {
  LayOut(std::nullopt);
  // The same 1080 x 1920 screen classes itself as a small phone, which is why the phone test has
  // to force its class.
  ASSERT_EQ(CanvasManager::instance->deviceType, DeviceType::smallPhone);
  const float window = group->MyScoreWindowRT->rect().height;
  EXPECT_FLOAT_EQ(mt::RectTransform::Of(&group->gameObject())->rect().height, 480);
  // Three squares as high as the bar would need 3 * 480 = 1440, too wide, so the side becomes 1080
  // / 3 = 360.
  EXPECT_FLOAT_EQ(group->groupSide, 360) << "1440 is more than 1026: a third of the width";
  EXPECT_EQ(group->NextDongleGroup->anchoredPosition().x, 0);
  EXPECT_EQ(group->WorldRankGroup->anchoredPosition().x, 0);
  EXPECT_GT(group->MyScoreWindowRT->offsetMin().x, 0) << "the score window keeps its authored margins";

  // Texts scale to their share of their window.
  auto scale = [](mt::RectTransform* rect) { return rect->localScale.x; };
  // Texts are fitted by localScale and not by resizing the rectangle, so the drawn size is scale
  // times rect: here 0.35 * 360 = 126.
  EXPECT_FLOAT_EQ(scale(group->NextTextRT) * group->NextTextRT->rect().width, 0.35f * 360);
  EXPECT_FLOAT_EQ(group->NextTextRT->anchoredPosition().y, -0.15f * 360);
  EXPECT_FLOAT_EQ(scale(group->CurrentScoreTextRT) * group->CurrentScoreTextRT->rect().height, 0.35f * window);
  EXPECT_FLOAT_EQ(scale(group->MyScoreTitleTextRT) * group->MyScoreTitleTextRT->rect().height, 0.16f * window);
  EXPECT_FLOAT_EQ(scale(group->MaxScoreTextRT) * group->MaxScoreTextRT->rect().height, 0.2f * window);
  EXPECT_EQ(group->WorldRankTitleTextRT->localScale, group->MyScoreTitleTextRT->localScale);
  EXPECT_EQ(group->MyScoreTitleTextRT->localScale.x, group->MyScoreTitleTextRT->localScale.z) << "uniform";

  // Widths copied down the bar; the pause button a square of 0.3 of the rank group's height.
  EXPECT_FLOAT_EQ(group->LeaderboardStatusWindowRT->rect().width, 0.9f * group->MyScoreWindowRT->rect().width);
  EXPECT_FLOAT_EQ(group->WorldRankGroup->sizeDelta().x, group->MyScoreGroupRT->rect().width);
  // The chain runs from the score group to the rank group to the rank window, so a change to the
  // first width carries through to the last.
  EXPECT_FLOAT_EQ(group->WorldRankWindowRT->sizeDelta().x, group->WorldRankGroup->sizeDelta().x);
  EXPECT_FLOAT_EQ(group->WorldRankWindowRT->sizeDelta().y, 0.6f * 360);
  // 0.3 * 360 = 108, the same for both sides.
  EXPECT_FLOAT_EQ(group->PauseButtonRT->sizeDelta().x, 108);
  EXPECT_FLOAT_EQ(group->PauseButtonRT->sizeDelta().y, 108);
}

TEST_F(TopBarTest, TheEventIsRaisedOnceWhenAllIsSizedAndThePreviewFitsItsBackground) {
  LayOut(std::nullopt);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(pauseSizeAtRaise, group->PauseButtonRT->sizeDelta()) << "after the pause button was sized";
  EXPECT_FLOAT_EQ(barHeightAtRaise, 480);
  PreviewNextDongle* preview = manager->previewNextDongle;
  const float h = preview->NextDongleBG->rect().height;
  // The preview is a square whose side comes from the height of its background alone, whatever the
  // width.
  EXPECT_EQ(mt::RectTransform::Of(&preview->gameObject())->sizeDelta(), (mt::Vec2{0.3f * h, 0.3f * h}));
  Seconds(2);
  // Two more seconds of play must not lay the bar out again.
  EXPECT_EQ(raised, 1) << "once per play scene";
}

class TabletTopBarTest : public TopBarTest {
  void BeforeLoad() override {
    // Set before the base call, which passes these values on to the screen; the other way round
    // the test would run at 1080 x 1920.
    width = 1536, height = 2048;
    TopBarTest::BeforeLoad();
  }
};

TEST_F(TabletTopBarTest, ATabletLiftsTheScoreLinesAndScalesTheRankTextAsTheEndPanelsSizes) {
  LayOut(std::nullopt);
  ASSERT_EQ(CanvasManager::instance->deviceType, DeviceType::tablet);
  const float canvasHeight = CanvasManager::instance->canvasHeight;
  EXPECT_FLOAT_EQ(mt::RectTransform::Of(&group->gameObject())->rect().height, 0.2f * canvasHeight);
  EXPECT_FLOAT_EQ(group->MyScoreTitleTextRT->anchoredPosition().y, -10);
  EXPECT_FLOAT_EQ(group->MaxScoreTextRT->anchoredPosition().y, -15);
  // On a tablet the rank text gets its height through sizeDelta, as 30 units times tabletUnit.
  EXPECT_FLOAT_EQ(group->WorldRankTextRT->sizeDelta().y, 30 * group->tabletUnit);
  EXPECT_GT(group->tabletUnit, 1);
  // Drawn, the rank value stands at least as tall as the best line beside it.
  auto drawnHeight = [](const mt::RectTransform* rect) {
    // World corners include the scale of the object and its parents, so texts sized by sizeDelta
    // and texts sized by localScale can be compared fairly.
    const auto corners = rect->GetWorldCorners();
    return std::abs(corners[2].y - corners[0].y);
  };
  EXPECT_GE(drawnHeight(group->WorldRankTextRT), drawnHeight(group->MaxScoreTextRT));
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace mergetide::testing
