/*
 * Paints small feedback sprites with PixelPainter and hands out shared copies. Each accessor keeps
 * function-local statics built with CreateLazy, so a sprite's size, scale and pivot are fixed at
 * the first call while the painting is left to a callback. Those figures are given twice, to
 * CreateLazy and again in the painting code, and the two must be changed together. Painting works
 * in pixels with y running down, so later strokes cover earlier ones.
 */
#include "scenes/art/FeedbackArt.h"

#include <algorithm>
#include <array>
#include <string>

#include "render/PixelPainter.h"
#include "render/Sprite.h"
#include "scenes/art/ArtColors.h"

namespace mergetide {
namespace {

using Brush = mt::PixelPainter::Brush;
using mt::Color;
using mt::Vec2;

constexpr int kRingPixels = 160;

}  // namespace

std::shared_ptr<mt::Sprite> FeedbackArt::MakeDangerRing(int filled) {
  // Clamping comes before the name is built, so a request for 60 paints and names frame 48.
  filled = std::clamp(filled, 0, ringFrames);
  // 160 pixels at 123 a unit: 1.3 units across, so a piece of scale s is ringed at s x 1.3.
  auto sprite = mt::Sprite::Create("danger ring " + std::to_string(filled), kRingPixels, kRingPixels,
                                   kRingPixels / ringScale);
  mt::PixelPainter painter(*sprite);
  const Vec2 c{kRingPixels / 2.0f, kRingPixels / 2.0f};
  // The centre line sits 71 pixels out, so the 15 pixel halo reaches 78.5 before its blur and
  // stays inside the 80 pixel half-width.
  const float radius = kRingPixels / 2.0f - 9;
  // A dark halo so the ring reads on light water and sky, the faint track, then the time left.
  painter.StrokeRing(c, radius, 15, Brush::Solid(ArtColors::Hex(0x5a0b12, 0.35f)).Blurred(3));
  painter.StrokeRing(c, radius, 9, Brush::Solid(ArtColors::Hex(0xffd6d6, 0.55f)));
  if (filled > 0) {
    // The arc starts at the top (-90 degrees) and grows clockwise: 12 of 48 frames sweep 90
    // degrees and end at the right.
    const float sweep = 360.0f * static_cast<float>(filled) / ringFrames;
    painter.StrokeArc(c, radius, -90, -90 + sweep, 9, Brush::Solid(ArtColors::Hex(0xff2d3d)));
  }
  return sprite;
}

std::shared_ptr<mt::Sprite> FeedbackArt::DangerRing(int filled) {
  // There are ringFrames + 1 entries because both the empty and the full ring are frames. Each
  // callback captures its own i by value, since it may run after the loop has ended.
  static const std::array<std::shared_ptr<mt::Sprite>, ringFrames + 1> frames = [] {
    std::array<std::shared_ptr<mt::Sprite>, ringFrames + 1> made;
    for (int i = 0; i <= ringFrames; ++i) {
      made[static_cast<std::size_t>(i)] =
          mt::Sprite::CreateLazy("danger ring " + std::to_string(i), kRingPixels, kRingPixels, kRingPixels / ringScale,
                                 {0.5f, 0.5f}, [i] { return MakeDangerRing(i); });
    }
    return made;
  }();
  return frames[static_cast<std::size_t>(std::clamp(filled, 0, ringFrames))];
}

std::shared_ptr<mt::Sprite> FeedbackArt::GuideLine() {
  // The pivot's y counts up from the bottom, so 1.0 is the top edge and the line hangs below its
  // position.
  static const std::shared_ptr<mt::Sprite> sprite = mt::Sprite::CreateLazy("guide line", 20, 200, 200, {0.5f, 1.0f}, [] {
    auto line = mt::Sprite::Create("guide line", 20, 200, 200, {0.5f, 1.0f});
    mt::PixelPainter painter(*line);
    painter.Fill(Brush::Linear({0, 0}, {20, 0},
                               {{0, Color{1, 1, 1, 0}}, {0.5f, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}}));
    return line;
  });
  return sprite;
}

std::shared_ptr<mt::Sprite> FeedbackArt::LandingGhost() {
  static const std::shared_ptr<mt::Sprite> sprite = mt::Sprite::CreateLazy("landing ghost", 128, 128, 128, {0.5f, 0.5f}, [] {
    auto ghost = mt::Sprite::Create("landing ghost", 128, 128, 128);
    mt::PixelPainter painter(*ghost);
    const Vec2 c{64, 64};
    painter.FillCircle(c, 61, Brush::Solid(Color{1, 1, 1, 0.12f}));
    for (int i = 0; i < 16; ++i) {
      // Sixteen steps of 22.5 degrees close the circle; each draws 12 degrees and leaves a gap of
      // 10.5.
      const float from = static_cast<float>(i) * 22.5f;
      painter.StrokeArc(c, 60, from, from + 12, 4, Brush::Solid(Color{1, 1, 1, 0.9f}));
    }
    return ghost;
  });
  return sprite;
}

// The pivot matches the index finger drawn below: 0.42 x 110 is about 46, the finger's middle, and
// 0.95 up from the bottom is 6.5 pixels from the top, where the finger begins.
std::shared_ptr<mt::Sprite> FeedbackArt::MakeHand() {
  // 110 x 130 pixels at 100 a unit; the fingertip is the pivot, near the top middle.
  auto sprite = mt::Sprite::Create("hint hand", 110, 130, 100, {0.42f, 0.95f});
  mt::PixelPainter painter(*sprite);
  const Color skin = ArtColors::Hex(0xffe2cc);
  const Color edge = ArtColors::Hex(0x9a6a55);
  const Brush outline = Brush::Solid(edge);
  const Brush fill = Brush::Solid(skin);
  // The raised finger, the folded fingers and the palm, each outlined.
  auto part = [&](Vec2 lo, Vec2 hi, float r) {
    painter.FillRoundedRect(lo - Vec2{4, 4}, hi + Vec2{4, 4}, r + 4, outline);
    painter.FillRoundedRect(lo, hi, r, fill);
  };
  part({22, 56}, {96, 122}, 22);  // palm
  part({36, 6}, {56, 80}, 10);    // index finger
  part({58, 46}, {74, 84}, 8);
  part({74, 52}, {90, 88}, 8);
  part({8, 70}, {30, 104}, 10);   // thumb
  // Filling the palm and finger again without an outline hides the edge lines that the overlapping
  // parts left inside the hand. This has to follow all the part calls.
  painter.FillRoundedRect({22, 56}, {96, 122}, 22, fill);
  painter.FillRoundedRect({36, 6}, {56, 70}, 10, fill);
  painter.FillRoundedRect({40, 10}, {50, 22}, 4, Brush::Solid(ArtColors::Hex(0xfff4ec)));
  // The refill also wiped the lines between the folded fingers, so two short creases bring them
  // back.
  painter.DrawLine({58, 76}, {62, 92}, 3, Brush::Solid(ArtColors::WithAlpha(edge, 0.6f)));
  painter.DrawLine({74, 80}, {76, 94}, 3, Brush::Solid(ArtColors::WithAlpha(edge, 0.6f)));
  return sprite;
}

std::shared_ptr<mt::Sprite> FeedbackArt::Hand() {
  static const std::shared_ptr<mt::Sprite> sprite =
      mt::Sprite::CreateLazy("hint hand", 110, 130, 100, {0.42f, 0.95f}, MakeHand);
  return sprite;
}

std::shared_ptr<mt::Sprite> FeedbackArt::Spark() {
  static const std::shared_ptr<mt::Sprite> sprite = mt::Sprite::CreateLazy("spark", 48, 48, 100, {0.5f, 0.5f}, [] {
    auto spark = mt::Sprite::Create("spark", 48, 48, 100);
    mt::PixelPainter painter(*spark);
    painter.FillCircle({24, 24}, 12, Brush::Solid(Color{1, 1, 1, 0.6f}).Blurred(6));
    // The tips reach 23 of the 24 pixels from centre to edge, so they are not cut off; -90 points
    // the first one up.
    painter.FillPolygon(mt::PixelPainter::StarPoints({24, 24}, 23, 6, 4, -90), Brush::Solid(Color::White()));
    return spark;
  });
  return sprite;
}

}  // namespace mergetide
