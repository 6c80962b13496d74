#include "app/replay/ReplayOverlay.h"

#include <algorithm>

#include "app/replay/ReplayPlayback.h"

namespace mergetide {

void ReplayOverlay::Box(mt::Vec2 origin, mt::Vec2 size, mt::Color color) {
  inner_.DrawImage(nullptr, origin, {size.x, 0}, {0, size.y}, color);
}

void ReplayOverlay::Present() {
  const mt::Vec2 screen = inner_.size();
  const float unit = std::max(4.0f, screen.y / 160.0f);
  const float margin = unit * 2;
  const float barWidth = screen.x - 2 * margin;

  // The progress bar along the bottom.
  Box({margin, margin}, {barWidth, unit}, {0, 0, 0, 0.55f});
  Box({margin, margin}, {barWidth * static_cast<float>(std::clamp(playback_.progress(), 0.0, 1.0)), unit},
      {1, 0.85f, 0.3f, 0.95f});

  // The speed: a mark for each step up from 1x, above the bar's right end.
  for (int i = 0; i <= speedIndex_; ++i) {
    Box({screen.x - margin - (i + 1) * unit * 1.6f, margin + unit * 2}, {unit, unit * 2}, {1, 1, 1, 0.9f});
  }
  // The pause sign above the bar's left end.
  if (paused_) {
    Box({margin, margin + unit * 2}, {unit, unit * 3}, {1, 1, 1, 0.9f});
    Box({margin + unit * 1.8f, margin + unit * 2}, {unit, unit * 3}, {1, 1, 1, 0.9f});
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
