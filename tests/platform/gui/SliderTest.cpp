/*
 * Checks that a slider keeps its value in range, reports real changes, moves its handle and
 * follows the pointer. Values are set by call or by a scripted pointer and a frame, and the
 * fixture's listener appends each reported value to one list. The tests compare that list as a
 * whole, so a missing or an extra event fails too.
 */
#include "gui/Slider.h"

#include <vector>

#include "UiFixture.h"

namespace mt {
namespace {

class SliderTest : public UiFixture {
 protected:
  SliderTest() {
    canvas = MakeCanvas("Canvas");
    // A 400-wide track centred at (540, 960), with a handle inside it.
    object = MakeElement(canvas, "BgmSlider", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 40});
    // Anchored at one x and stretched in height; the slider moves it along the track by its
    // anchors, and the track spans x 340 to 740.
    handle = MakeElement(object, "Handle", {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {20, 0});
    slider = object->AddComponent<Slider>();
    slider->handleRect = handle;
    slider->onValueChanged.AddListener([this](float v) { seen.push_back(v); });
  }

  GameObject* canvas;
  GameObject* object;
  GameObject* handle;
  Slider* slider;
  std::vector<float> seen;
};

TEST_F(SliderTest, FiresOnEveryChangeAndNotOnAnUnchangedSet) {
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  slider->SetValue(2);  // clamps to 1
  slider->SetValue(3);  // still 1
  // Clamps to 0, a real change from 1, so it is reported; the quiet set after it changes the value
  // but adds nothing to the list.
  slider->SetValue(-1);
  slider->SetValueWithoutNotify(0.25f);
  EXPECT_EQ(seen, (std::vector<float>{0.5f, 1, 0}));
  EXPECT_EQ(slider->value(), 0.25f);
}

TEST_F(SliderTest, WholeNumbersRoundAndARangeChangeClampsAgain) {
  slider->SetMaxValue(100);
  slider->SetWholeNumbers(true);
  // Drops whatever the two settings above may have reported.
  seen.clear();
  struct Case {
    float set;
    float expected;
  };
  const Case cases[] = {{42.4f, 42}, {42.6f, 43}, {60, 60}, {150, 100}, {-3, 0}, {0.4f, 0}};
  for (const Case& c : cases) {
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.expected) << "set " << c.set;
  }
  // Six sets but five events: 0.4 rounds to 0, which the slider already had.
  EXPECT_EQ(seen, (std::vector<float>{42, 43, 60, 100, 0}));

  slider->SetValue(80);
  seen.clear();
  // Lowering the maximum pulls 80 down to 50, and this counts as a change and is reported.
  slider->SetMaxValue(50);
  EXPECT_EQ(slider->value(), 50);
  EXPECT_EQ(seen, (std::vector<float>{50}));
  EXPECT_NEAR(slider->normalizedValue(), 1, 1e-6f);
}

TEST_F(SliderTest, TheHandleFollowsTheValue) {
  slider->SetValue(0.3f);
  EXPECT_NEAR(RectOf(handle).anchorMin().x, 0.3f, 1e-6f);
  EXPECT_NEAR(RectOf(handle).anchorMax().x, 0.3f, 1e-6f);
  // Track start plus 0.3 * 400, less half the handle's width of 20.
  EXPECT_NEAR(RectOf(handle).GetWorldCorners()[0].x, 340 + 120 - 10, 1e-3f);
}

TEST_F(SliderTest, PressingAndDraggingOnTheTrackSetsTheValue) {
  // (440 - 340) / 400 = 0.25.
  script.SetPointer({440, 960}, true);  // a quarter along the track
  app.RunFrame();
  EXPECT_NEAR(slider->value(), 0.25f, 1e-5f);

  // y 1000 lies above the track, which ends at 980, so a drag once begun goes on outside it and
  // only x counts.
  script.SetPointer({640, 1000}, true);  // dragged to three quarters
  app.RunFrame();
  EXPECT_NEAR(slider->value(), 0.75f, 1e-5f);

  script.SetPointer({2000, 1000}, true);  // past the end
  app.RunFrame();
  EXPECT_EQ(slider->value(), 1.0f);
  // One event for each of the three pointer positions.
  ASSERT_EQ(seen.size(), 3u);

  script.SetPointer({2000, 1000}, false);
  slider->interactable = false;
  script.SetPointer({440, 960}, true);
  app.RunFrame();
  EXPECT_EQ(slider->value(), 1.0f);
}

}  // namespace
}  // namespace mt
