/*
 * Paints the logo plate and two icons and shares each through a static, lazily painted sprite. The
 * public accessors give CreateLazy the size and the matching Make function, which draws back to
 * front in pixels with y down. Two blends shape the results: Atop lays decoration onto pixels
 * already there, and Erase cuts openings into what was drawn before. Moving a step across one of
 * these changes the picture.
 */
#include "scenes/art/TitleArt.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "render/PixelPainter.h"
#include "render/Sprite.h"
#include "scenes/art/ArtColors.h"

namespace mergetide {
namespace {

using Brush = mt::PixelPainter::Brush;
using Blend = mt::PixelPainter::Blend;
using mt::Color;
using mt::Vec2;

constexpr float kPi = std::numbers::pi_v<float>;

// Shared by both icons so that their colour stays the same.
Color IconInk() { return ArtColors::Hex(0x2f4a6d); }

}  // namespace

std::shared_ptr<mt::Sprite> TitleArt::LogoPlate() {
  static const auto made = mt::Sprite::CreateLazy("logo plate", plateWidth, plateHeight, 100, {0.5f, 0.5f}, MakeLogoPlate);
  return made;
}

std::shared_ptr<mt::Sprite> TitleArt::GearIcon() {
  static const auto made = mt::Sprite::CreateLazy("gear icon", iconSize, iconSize, 100, {0.5f, 0.5f}, MakeGearIcon);
  return made;
}

std::shared_ptr<mt::Sprite> TitleArt::NoAdsIcon() {
  static const auto made = mt::Sprite::CreateLazy("no ads icon", iconSize, iconSize, 100, {0.5f, 0.5f}, MakeNoAdsIcon);
  return made;
}

std::shared_ptr<mt::Sprite> TitleArt::MakeLogoPlate() {
  auto sprite = mt::Sprite::Create("logo plate", plateWidth, plateHeight);
  mt::PixelPainter painter(*sprite);
  const float w = plateWidth, h = plateHeight;
  const Vec2 lo{24, 20};
  // The bottom margin is larger than the top one because the shadow is shifted 14 pixels down and
  // blurred.
  const Vec2 hi{w - 24, h - 34};
  const float radius = 92;

  // Shadow, white rim, then the sea-blue board.
  painter.FillRoundedRect(lo + Vec2{0, 14}, hi + Vec2{0, 14}, radius, Brush::Solid({0.05f, 0.15f, 0.3f, 0.35f}).Blurred(22));
  painter.FillRoundedRect(lo, hi, radius, Brush::Solid(ArtColors::Hex(0xffffff)));
  const Vec2 in{12, 12};
  // The board's radius shrinks by the same 12 pixels as its inset, so the white rim keeps an even
  // width round the corners.
  painter.FillRoundedRect(lo + in, hi - in, radius - 12,
                          Brush::Linear(lo, ArtColors::Hex(0x4fb3f0), {lo.x, hi.y}, ArtColors::Hex(0x1d5fa8)));

  // A breaking wave along the foot, clipped to the board.
  std::vector<Vec2> crest;
  // One step beyond the right edge makes sure the crest reaches it even when the width is not a
  // multiple of 8.
  for (float x = lo.x; x <= hi.x + 8; x += 8) {
    // A long swell of 2.5 waves per sprite width plus a finer ripple of 6.5 keeps the crest from
    // looking regular. Together they move it at most 22 pixels from its middle height.
    const float y = hi.y - 70 + 16 * std::sin((x / w) * kPi * 5) + 6 * std::sin((x / w) * kPi * 13);
    crest.push_back({x, y});
  }
  // A copy is closed along the bottom for the fill, while `crest` stays open so that the foam line
  // follows only the top of the water.
  std::vector<Vec2> sea = crest;
  sea.push_back({hi.x + 8, h});
  sea.push_back({lo.x, h});
  painter.FillPolygon(sea, Brush::Linear({0, hi.y - 80}, ArtColors::Hex(0x7fd6f5, 0.9f), {0, hi.y},
                                         ArtColors::Hex(0x2a86c8, 0.9f))
                               .With(Blend::Atop));
  painter.DrawPolyline(crest, 9, Brush::Solid(ArtColors::Hex(0xffffff, 0.85f)).With(Blend::Atop));

  // Gloss over the upper half, and a few bubbles rising on the right.
  painter.FillRoundedRect(lo + Vec2{60, 22}, {hi.x - 60, lo.y + 80}, 40,
                          Brush::Solid({1, 1, 1, 0.22f}).Blurred(10).With(Blend::Atop));
  const Vec2 bubbles[] = {{hi.x - 70, lo.y + 120}, {hi.x - 110, lo.y + 190}, {hi.x - 62, lo.y + 240},
                          {lo.x + 70, lo.y + 150}, {lo.x + 104, lo.y + 214}};
  const float sizes[] = {14, 9, 6, 10, 7};
  // Positions and sizes are paired by index, so both arrays and this count must change together.
  // Each bubble gets a small shine up and to the left, scaled with its size.
  for (int i = 0; i < 5; ++i) {
    painter.StrokeRing(bubbles[i], sizes[i], 3, Brush::Solid({1, 1, 1, 0.7f}).With(Blend::Atop));
    painter.FillCircle(bubbles[i] - Vec2{sizes[i] * 0.35f, sizes[i] * 0.35f}, sizes[i] * 0.25f,
                       Brush::Solid({1, 1, 1, 0.8f}).With(Blend::Atop));
  }
  return sprite;
}

std::shared_ptr<mt::Sprite> TitleArt::MakeGearIcon() {
  auto sprite = mt::Sprite::Create("gear icon", iconSize, iconSize);
  mt::PixelPainter painter(*sprite);
  const Vec2 c{iconSize / 2.0f, iconSize / 2.0f};
  const float outer = iconSize * 0.46f, body = iconSize * 0.36f, hole = iconSize * 0.15f;
  // Eight teeth round a disc, with a hole in the middle.
  constexpr int teeth = 8;
  std::vector<Vec2> shape;
  for (int i = 0; i < teeth; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / teeth;
    // Half a tooth's tip is 0.48 of 22.5 degrees, which is 10.8 degrees.
    const float half = kPi / teeth * 0.48f;
    for (float k : {-1.6f, -1.0f, 1.0f, 1.6f}) {
      // The outer pair of k values lies on the disc and the inner pair at the tip, so a tooth
      // narrows from about 17.3 degrees either side at its foot to 10.8 at its top.
      const float r = std::abs(k) > 1.2f ? body : outer;
      const float t = a + k * half;
      shape.push_back(c + Vec2{std::cos(t) * r, std::sin(t) * r});
    }
  }
  painter.FillPolygon(shape, Brush::Solid(IconInk()));
  // Between teeth the polygon runs straight and cuts slightly inside the circle; the disc fills
  // this out to a round edge.
  painter.FillCircle(c, body, Brush::Solid(IconInk()));
  // Erasing comes last, otherwise the disc would cover the hole again.
  painter.FillCircle(c, hole, Brush::Solid({0, 0, 0, 1}).With(Blend::Erase));
  return sprite;
}

std::shared_ptr<mt::Sprite> TitleArt::MakeNoAdsIcon() {
  auto sprite = mt::Sprite::Create("no ads icon", iconSize, iconSize);
  mt::PixelPainter painter(*sprite);
  const float s = iconSize;
  // A little screen on a stand with a play mark, struck through.
  painter.FillRoundedRect({s * 0.1f, s * 0.2f}, {s * 0.9f, s * 0.72f}, s * 0.1f, Brush::Solid(IconInk()));
  // Cutting a smaller rectangle out of the filled one leaves a frame 0.07 s wide. The play mark
  // has to be drawn after this or it would be erased with the inside.
  painter.FillRoundedRect({s * 0.17f, s * 0.27f}, {s * 0.83f, s * 0.65f}, s * 0.06f,
                          Brush::Solid({0, 0, 0, 1}).With(Blend::Erase));
  painter.FillPolygon({{s * 0.43f, s * 0.35f}, {s * 0.62f, s * 0.46f}, {s * 0.43f, s * 0.57f}}, Brush::Solid(IconInk()));
  painter.FillRoundedRect({s * 0.32f, s * 0.78f}, {s * 0.68f, s * 0.85f}, s * 0.03f, Brush::Solid(IconInk()));
  // A strip twice as wide as the red line is erased first, leaving a clear gap of 0.04 s on either
  // side that sets the stroke apart from the ink. Both lines follow all the ink shapes so that
  // they cut through every one they cross.
  painter.DrawLine({s * 0.12f, s * 0.9f}, {s * 0.88f, s * 0.08f}, s * 0.16f, Brush::Solid({0, 0, 0, 1}).With(Blend::Erase));
  painter.DrawLine({s * 0.14f, s * 0.88f}, {s * 0.86f, s * 0.1f}, s * 0.08f, Brush::Solid(ArtColors::Hex(0xe8505b)));
  return sprite;
}

}  // namespace mergetide
