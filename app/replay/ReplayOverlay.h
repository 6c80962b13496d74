#pragma once

#include <memory>

#include "render/RenderTarget.h"

namespace mt {
struct Sprite;
}

namespace mergetide {

class ReplayPlayback;

/// The window's picture of a replay being watched: the game as drawn, then on top a badge
/// under the game's top bar ("Replay" and the player's name), a progress bar along the bottom, three
/// round buttons above its right end (pause or play, the speed with one, two or three marks
/// for 1x, 4x, 16x, and exit), a pause sign while paused, and the player's pointer (a ring,
/// filled while held).
class ReplayOverlay : public mt::RenderTarget {
 public:
  /// What a point of the screen falls on.
  enum class Control { None, Pause, Speed, Exit };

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
  /// The badge's words as a picture (white on clear, as the text rasterizer makes them); null: no badge.
  void SetBadge(std::shared_ptr<const mt::Sprite> words) { badge_ = std::move(words); }
  /// The button under a point of the screen (pixels, origin bottom-left).
  Control ControlAt(mt::Vec2 point) const;
  /// The height of the badge's words in pixels, for a screen `screenHeight` pixels high.
  static int BadgeTextPixels(float screenHeight);

 private:
  void Box(mt::Vec2 origin, mt::Vec2 size, mt::Color color);
  // The unit every part is measured in, and the centre and radius of one button.
  float Unit() const;
  mt::Vec2 ButtonCentre(Control control) const;
  void DrawButton(Control control);

  mt::RenderTarget& inner_;
  const ReplayPlayback& playback_;
  bool paused_ = false;
  int speedIndex_ = 0;
  std::shared_ptr<const mt::Sprite> badge_;
};

}  // namespace mergetide
