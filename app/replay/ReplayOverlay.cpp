#include "app/replay/ReplayOverlay.h"

#include <algorithm>
#include <cmath>

#include "app/replay/ReplayPlayback.h"
#include "render/Sprite.h"

namespace mergetide {
namespace {

constexpr mt::Color kShade{0, 0, 0, 0.55f};
constexpr mt::Color kInk{1, 1, 1, 0.92f};

}  // namespace

void ReplayOverlay::Box(mt::Vec2 origin, mt::Vec2 size, mt::Color color) {
  inner_.DrawImage(nullptr, origin, {size.x, 0}, {0, size.y}, color);
}

float ReplayOverlay::Unit() const { return std::max(4.0f, inner_.size().y / 160.0f); }

int ReplayOverlay::BadgeTextPixels(float screenHeight) {
  return static_cast<int>(std::lround(std::max(4.0f, screenHeight / 160.0f) * 3.2f));
}

mt::Vec2 ReplayOverlay::ButtonCentre(Control control) const {
  const mt::Vec2 screen = inner_.size();
  const float unit = Unit();
  const float radius = unit * 4;
  // Right to left above the progress bar: exit, speed, pause.
  const int slot = control == Control::Exit ? 0 : control == Control::Speed ? 1 : 2;
  return {screen.x - unit * 2 - radius - static_cast<float>(slot) * (2 * radius + unit * 2),
          unit * 4 + radius};
}

ReplayOverlay::Control ReplayOverlay::ControlAt(mt::Vec2 point) const {
  const float reach = Unit() * 5;  // a little more than the drawn button, for fingers
  for (Control control : {Control::Pause, Control::Speed, Control::Exit}) {
    const mt::Vec2 centre = ButtonCentre(control);
    const float dx = point.x - centre.x, dy = point.y - centre.y;
    if (dx * dx + dy * dy <= reach * reach) return control;
  }
  return Control::None;
}

void ReplayOverlay::DrawButton(Control control) {
  const float unit = Unit();
  const mt::Vec2 c = ButtonCentre(control);
  inner_.FillDot(c, unit * 4, kShade);
  switch (control) {
    case Control::Pause:
      if (paused_) {
        // A play sign: a triangle of thinning bars.
        for (int i = 0; i < 6; ++i) {
          const float h = unit * 3.2f * (1 - static_cast<float>(i) / 6);
          Box({c.x - unit * 1.2f + static_cast<float>(i) * unit * 0.5f, c.y - h / 2}, {unit * 0.5f, h}, kInk);
        }
      } else {
        Box({c.x - unit * 1.3f, c.y - unit * 1.5f}, {unit * 0.9f, unit * 3}, kInk);
        Box({c.x + unit * 0.4f, c.y - unit * 1.5f}, {unit * 0.9f, unit * 3}, kInk);
      }
      break;
    case Control::Speed:
      // One mark for 1x, two for 4x, three for 16x.
      for (int i = 0; i <= speedIndex_; ++i) {
        const float width = unit * 0.7f;
        const float left = c.x - (static_cast<float>(speedIndex_ + 1) * width * 1.6f) / 2 + static_cast<float>(i) * width * 1.6f;
        Box({left, c.y - unit * 1.4f}, {width, unit * 2.8f}, kInk);
      }
      break;
    case Control::Exit:
      // A cross of small squares.
      for (int i = -3; i <= 3; ++i) {
        const float d = static_cast<float>(i) * unit * 0.45f;
        Box({c.x + d - unit * 0.35f, c.y + d - unit * 0.35f}, {unit * 0.7f, unit * 0.7f}, kInk);
        Box({c.x + d - unit * 0.35f, c.y - d - unit * 0.35f}, {unit * 0.7f, unit * 0.7f}, kInk);
      }
      break;
    case Control::None: break;
  }
}

void ReplayOverlay::Present() {
  const mt::Vec2 screen = inner_.size();
  const float unit = Unit();
  const float margin = unit * 2;
  const float barWidth = screen.x - 2 * margin;

  // The badge: a dark strip with the words in the middle, just under the game's top bar
  // (at most a fifth of the screen), where the sky is empty.
  if (badge_ && badge_->width > 0) {
    const float w = static_cast<float>(badge_->width), h = static_cast<float>(badge_->height);
    const float stripH = h + unit * 2;
    const float stripW = std::min(screen.x - 2 * margin, w + unit * 6);
    const mt::Vec2 strip{(screen.x - stripW) / 2, screen.y * 0.78f - margin - stripH};
    Box(strip, {stripW, stripH}, kShade);
    const float scale = std::min(1.0f, (stripW - unit * 2) / w);
    const mt::Vec2 origin{(screen.x - w * scale) / 2, strip.y + (stripH - h * scale) / 2};
    inner_.DrawImage(badge_, origin, {w * scale, 0}, {0, h * scale}, {1, 0.9f, 0.45f, 1});
  }

  // The progress bar along the bottom.
  Box({margin, margin}, {barWidth, unit}, kShade);
  Box({margin, margin}, {barWidth * static_cast<float>(std::clamp(playback_.progress(), 0.0, 1.0)), unit},
      {1, 0.85f, 0.3f, 0.95f});

  // The buttons.
  for (Control control : {Control::Pause, Control::Speed, Control::Exit}) DrawButton(control);
  // The pause sign above the bar's left end.
  if (paused_) {
    Box({margin, margin + unit * 2}, {unit, unit * 3}, kInk);
    Box({margin + unit * 1.8f, margin + unit * 2}, {unit, unit * 3}, kInk);
  }

  // The player's pointer.
  if (const ReplayFrame* frame = playback_.current()) {
    const float radius = unit * 3;
    inner_.FillDot(frame->pointer, radius, {0, 0, 0, 0.5f});
    inner_.FillDot(frame->pointer, radius * 0.75f, frame->held ? mt::Color{1, 0.4f, 0.3f, 0.95f}
                                                              : mt::Color{1, 1, 1, 0.8f});
  }
  inner_.Present();
}

}  // namespace mergetide
