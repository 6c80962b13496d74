/*
 * Paints a sea picture as two separate sprites that meet at a horizontal seam. TopHalf and
 * BottomHalf each cache one lazily made sprite, and both get their pixels from MakeHalf, whose
 * flag picks the plain upper half or the lower one with the wave.
 */
#include "scenes/art/CoverArt.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "render/PixelPainter.h"
#include "render/Sprite.h"
#include "scenes/art/ArtColors.h"

namespace mergetide {
namespace {

using Brush = mt::PixelPainter::Brush;
using mt::Vec2;

constexpr int kWidth = 270;
constexpr int kHeight = 480;

}  // namespace

std::shared_ptr<mt::Sprite> CoverArt::TopHalf() {
  static const auto made = mt::Sprite::CreateLazy("cover top", kWidth, kHeight, 100, {0.5f, 0.5f}, [] { return MakeHalf(true); });
  return made;
}

std::shared_ptr<mt::Sprite> CoverArt::BottomHalf() {
  static const auto made =
      mt::Sprite::CreateLazy("cover bottom", kWidth, kHeight, 100, {0.5f, 0.5f}, [] { return MakeHalf(false); });
  return made;
}

std::shared_ptr<mt::Sprite> CoverArt::MakeHalf(bool top) {
  auto sprite = mt::Sprite::Create(top ? "cover top" : "cover bottom", kWidth, kHeight);
  mt::PixelPainter painter(*sprite);
  const float w = kWidth, h = kHeight;
  if (top) {
    painter.Fill(Brush::Linear({0, 0}, ArtColors::Hex(0x5cb9ee), {0, h}, ArtColors::Hex(0x3a8fd0)));
    return sprite;
  }
  // Starts with the colour the top half ends in, so the seam does not show.
  painter.Fill(Brush::Linear({0, 0}, ArtColors::Hex(0x3a8fd0), {0, h}, ArtColors::Hex(0x1d5a98)));
  // The wave where the halves meet: a lighter swell under a white crest.
  std::vector<Vec2> crest;
  // Runs past both sides so the ends of the line fall outside the picture. Two full waves fit the
  // width, with y between 17 and 35.
  for (float x = -4; x <= w + 4; x += 3) {
    crest.push_back({x, 26 + 9 * std::sin(x / w * std::numbers::pi_v<float> * 4)});
  }
  std::vector<Vec2> swell = crest;
  // Closes the shape at y = 90, where its gradient has faded to nothing, so no lower edge is seen.
  swell.push_back({w + 4, 90});
  swell.push_back({-4, 90});
  painter.FillPolygon(swell, Brush::Linear({0, 20}, ArtColors::Hex(0x7fd0f5, 0.8f), {0, 90}, ArtColors::Hex(0x3a8fd0, 0)));
  painter.DrawPolyline(crest, 6, Brush::Solid(ArtColors::Hex(0xffffff, 0.85f)));
  return sprite;
}

}  // namespace mergetide
