#pragma once

#include "render/RenderTarget.h"

namespace mergetide {

class ReplayPlayback;

/// The window's picture of a replay being watched: the game as drawn, then on top a
/// progress bar along the bottom, the speed (one, two or three marks for 1x, 4x, 16x),
/// a pause sign while paused, and the player's pointer (a ring, filled while held).
class ReplayOverlay : public mt::RenderTarget {
 public:
  /// Draws over `inner`, showing `playback`; both must outlive the overlay.
  ReplayOverlay(mt::RenderTarget& inner, const ReplayPlayback& playback) : inner_(inner), playback_(playback) {}

  mt::Vec2 size() const override { return inner_.size(); }
  void Clear(mt::Color color) override { inner_.Clear(color); }
  void DrawImage(const std::shared_ptr<const mt::Sprite>& sprite, mt::Vec2 origin, mt::Vec2 axisX, mt::Vec2 axisY,
                 mt::Color tint) override {
    inner_.DrawImage(sprite, origin, axisX, axisY, tint);
  }
  void FillBelowCurve(std::span<const mt::Vec2> curve, float thickness, float bottomY, mt::Color color) override {
    inner_.FillBelowCurve(curve, thickness, bottomY, color);
  }
  void FillDot(mt::Vec2 center, float radius, mt::Color color) override { inner_.FillDot(center, radius, color); }
  /// Draws the overlay, then presents.
  void Present() override;

  /// Shows the pause sign or not.
  void SetPaused(bool paused) { paused_ = paused; }
  /// The speed shown: 0 for 1x, 1 for 4x, 2 for 16x.
  void SetSpeedIndex(int index) { speedIndex_ = index; }

 private:
  void Box(mt::Vec2 origin, mt::Vec2 size, mt::Color color);

  mt::RenderTarget& inner_;
  const ReplayPlayback& playback_;
  bool paused_ = false;
  int speedIndex_ = 0;
};

}  // namespace mergetide
