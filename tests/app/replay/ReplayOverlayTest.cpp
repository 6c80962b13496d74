#include "app/replay/ReplayOverlay.h"

#include <gtest/gtest.h>

#include <map>

#include "app/replay/Replay.h"
#include "app/replay/ReplayPlayback.h"

namespace mergetide {
namespace {

// A target that only has a size.
class SizedTarget : public mt::RenderTarget {
 public:
  explicit SizedTarget(mt::Vec2 size) : size_(size) {}
  mt::Vec2 size() const override { return size_; }
  void Clear(mt::Color) override {}
  void DrawImage(const std::shared_ptr<const mt::Sprite>&, mt::Vec2, mt::Vec2, mt::Vec2, mt::Color) override {}
  void FillBelowCurve(std::span<const mt::Vec2>, float, float, mt::Color) override {}
  void FillDot(mt::Vec2, float, mt::Color) override {}
  void Present() override {}

 private:
  mt::Vec2 size_;
};

TEST(ReplayOverlayTest, ThreeButtonsSitAboveTheBarsRightEndBigEnoughForAFingerAndApart) {
  Replay replay;
  ReplayPlayback playback(replay);
  for (mt::Vec2 screen : {mt::Vec2{540, 1200}, mt::Vec2{1536, 2048}, mt::Vec2{1152, 1536}}) {
    SCOPED_TRACE(screen.x);
    SizedTarget target(screen);
    ReplayOverlay overlay(target, playback);
    // Every control is found, each in a patch of its own, all in the bottom right quarter.
    std::map<ReplayOverlay::Control, int> cells;
    const float step = 4;
    for (float y = 0; y < screen.y; y += step) {
      for (float x = 0; x < screen.x; x += step) {
        const ReplayOverlay::Control control = overlay.ControlAt({x, y});
        if (control == ReplayOverlay::Control::None) continue;
        ++cells[control];
        EXPECT_GT(x, screen.x / 2);
        EXPECT_LT(y, screen.y / 4);
      }
    }
    ASSERT_EQ(cells.size(), 3u);
    // A finger is about 7 mm, some 40 pixels on a phone of 540 across: each takes at least that square.
    for (const auto& [control, count] : cells) EXPECT_GE(count * step * step, 40.0f * 40.0f);
    // The middle of the screen and the progress bar's left end are the game's, not a button's.
    EXPECT_EQ(overlay.ControlAt({screen.x / 2, screen.y / 2}), ReplayOverlay::Control::None);
    EXPECT_EQ(overlay.ControlAt({10, 10}), ReplayOverlay::Control::None);
  }
}

}  // namespace
}  // namespace mergetide
