/*
 * Turns a level into a round piece sprite or a face-only sprite. IndexOf maps the level to a row
 * of kLooks, and Make then layers body, marking, face and gloss from that row. The order matters,
 * because the gloss and the markings blend onto pixels already painted and the face must cover the
 * marking. Of and FaceOf look up lazily painted sprites in static lists whose order has to match
 * the rows of kLooks.
 */
#include "scenes/art/PieceArt.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "render/PixelPainter.h"
#include "render/Sprite.h"
#include "scenes/art/ArtColors.h"
#include "scenes/art/PieceFaces.h"
#include "scenes/art/PiecePatterns.h"

namespace mergetide {
namespace {

using Blend = mt::PixelPainter::Blend;
using Brush = mt::PixelPainter::Brush;
using Eyes = PieceFaces::Eyes;
using Mouth = PieceFaces::Mouth;
using Pattern = PiecePatterns::Kind;
using mt::Color;
using mt::Vec2;

// Row of the special look in kLooks, and its position in both sprite lists.
constexpr int kSpecial = 11;
// In a 128 pixel sprite this leaves a clear margin of 2 pixels on each side of the disc.
constexpr float kRadius = 62.0f;

// One level's look: body colour, marking and its tone, eyes and mouth.
struct Look {
  // Body and tone are 0xRRGGBB values. The rows of kLooks are filled by position, so reordering
  // these fields means reordering every row.
  unsigned body;
  unsigned tone;
  Pattern pattern;
  Eyes eyes;
  Mouth mouth;
};

// The row number is the level, with the special look last; IndexOf and the level lists in FaceOf
// and All rely on this order.
constexpr std::array<Look, 12> kLooks = {{
    {0xffa3c8, 0xff6fa6, Pattern::Freckles, Eyes::Dots, Mouth::Smile},         // 0 pink drop
    {0xff9a4d, 0xffd2a6, Pattern::Spots, Eyes::Shiny, Mouth::Oh},              // 1 coral
    {0xffe45c, 0xffb52e, Pattern::Waves, Eyes::Happy, Mouth::Laugh},           // 2 lemon
    {0x8bd65a, 0xe4ffb0, Pattern::Stars, Eyes::Dots, Mouth::Cat},              // 3 lime
    {0x33cdbd, 0xffffff, Pattern::Buoy, Eyes::Wink, Mouth::Tongue},            // 4 turquoise
    {0x5cb3f7, 0xffffff, Pattern::Bubbles, Eyes::Shiny, Mouth::Grin},          // 5 sky
    {0x6b74ec, 0x9ea6ff, Pattern::Stripes, Eyes::Sleepy, Mouth::Small},        // 6 indigo
    {0xa96ae6, 0x7a3fc4, Pattern::Polka, Eyes::Surprised, Mouth::BigSmile},    // 7 violet
    {0xe052c4, 0xffb3ea, Pattern::Hearts, Eyes::Shiny, Mouth::Laugh},          // 8 magenta
    {0xec4848, 0xb82630, Pattern::Scales, Eyes::Eager, Mouth::Grin},      // 9 red
    {0xffbf2e, 0xfff0a0, Pattern::Sunburst, Eyes::Stars, Mouth::BigSmile},     // 10 gold
    {0xf4f0ff, 0xffffff, Pattern::Sparkles, Eyes::Happy, Mouth::Tongue},       // special rainbow
}};

// Any level outside 0 to 10 falls back to the special row: 7 gives 7, while 999, 11 and -1 all
// give 11. The result is therefore always a valid index.
int IndexOf(int level) { return level >= 0 && level <= 10 ? level : kSpecial; }

// The special piece's body: a pastel rainbow swirling around its middle.
Brush RainbowBody(Vec2 centre, float radius) {
  // The lambda captures by value because the brush outlives this call's parameters. The angle
  // gives a turn from -0.5 to 0.5, and adding up to a quarter turn towards the rim bends the
  // colour bands into a spiral. Hues outside 0 to 1 therefore reach Hsv, which has to wrap them.
  // Saturation rises from 0.28 in the middle to 0.58 at the rim.
  return Brush::Custom([centre, radius](Vec2 p) {
    Vec2 d = p - centre;
    float turn = std::atan2(d.y, d.x) / (2 * std::numbers::pi_v<float>);
    float out = d.Length() / radius;
    return ArtColors::Hsv(turn + 0.25f * out, 0.28f + 0.3f * out, 1.0f);
  });
}

// Must run first on a clear sprite, since the later Atop layers need its pixels. The light's
// centre lies about 0.5 r from the disc's centre, so the farthest rim point is about 1.5 r away,
// just where the gradient reaches its darkest stop.
void PaintBody(mt::PixelPainter& painter, Vec2 c, float r, const Look& look, bool special) {
  Color base = ArtColors::Hex(look.body);
  if (special) {
    painter.FillCircle(c, r, RainbowBody(c, r));
    painter.FillCircle(c, r, Brush::Radial(c, r, ArtColors::WithAlpha(Color::White(), 0.55f),
                                           ArtColors::WithAlpha(Color::White(), 0.0f))
                                 .With(Blend::Atop));
    return;
  }
  // Lit from the upper left: light there, the colour itself in the middle, deeper at the rim.
  painter.FillCircle(c, r,
                     Brush::Radial(c + Vec2{-0.32f * r, -0.38f * r}, 1.5f * r,
                                   {{0, ArtColors::Lighter(base, 0.45f)}, {0.45f, base},
                                    {1, ArtColors::Darker(base, 0.22f)}}));
}

// Runs last, so the shine also lies over the face. Every layer uses Atop, which keeps the blurred
// edges from spilling past the disc.
void PaintGloss(mt::PixelPainter& painter, Vec2 c, float r, const Look& look, bool special) {
  Color base = ArtColors::Hex(look.body);
  Color rim = special ? ArtColors::Hex(0x9b7fe0) : ArtColors::Darker(base, 0.42f);
  // Light bounced up from below, a rim line and the shine of the upper left.
  painter.StrokeArc(c, 0.84f * r, 35, 145, 0.1f * r,
                    Brush::Solid(ArtColors::WithAlpha(Color::White(), 0.3f)).Blurred(0.1f * r).With(Blend::Atop));
  // Centred 1.8 pixels inside the edge and 3.6 wide, the line ends exactly at r.
  painter.StrokeRing(c, r - 1.8f, 3.6f, Brush::Solid(ArtColors::WithAlpha(rim, 0.85f)).With(Blend::Atop));
  Brush shine = Brush::Solid(ArtColors::WithAlpha(Color::White(), 0.75f)).With(Blend::Atop);
  painter.FillEllipse(c + Vec2{-0.42f * r, -0.5f * r}, {0.26f * r, 0.13f * r}, -40, shine.Blurred(0.06f * r));
  painter.FillCircle(c + Vec2{-0.7f * r, -0.14f * r}, 0.055f * r, shine);
}

}  // namespace

std::shared_ptr<mt::Sprite> PieceArt::Make(int level) {
  const int index = IndexOf(level);
  const Look& look = kLooks[static_cast<std::size_t>(index)];
  const bool special = index == kSpecial;
  std::string name = special ? "dongle special" : "dongle " + std::to_string(level);
  auto sprite = mt::Sprite::Create(name, size, size, static_cast<float>(size));
  mt::PixelPainter painter(*sprite);

  const Vec2 c{size / 2.0f, size / 2.0f};
  PaintBody(painter, c, kRadius, look, special);
  PiecePatterns::Paint(painter, c, kRadius, look.pattern, ArtColors::Hex(look.tone, special ? 0.95f : 0.8f));
  // The face sits about 2.5 pixels below the middle and is sized for a radius of about 70.7,
  // larger than the disc's 62. MakeFace repeats these numbers so that its face lands on the same
  // spot; change both together.
  PieceFaces::Paint(painter, c + Vec2{0, 0.04f * kRadius}, 1.14f * kRadius, look.eyes, look.mouth,
                    special ? ArtColors::Hex(0xffc6e0) : ArtColors::Hex(look.body));
  PaintGloss(painter, c, kRadius, look, special);
  return sprite;
}

std::shared_ptr<mt::Sprite> PieceArt::MakeFace(int level) {
  const int index = IndexOf(level);
  const Look& look = kLooks[static_cast<std::size_t>(index)];
  const bool special = index == kSpecial;
  auto sprite = mt::Sprite::Create(special ? "face special" : "face " + std::to_string(level), size, size,
                                   static_cast<float>(size));
  mt::PixelPainter painter(*sprite);
  const Vec2 c{size / 2.0f, size / 2.0f};
  PieceFaces::Paint(painter, c + Vec2{0, 0.04f * kRadius}, 1.14f * kRadius, look.eyes, look.mouth,
                    special ? ArtColors::Hex(0xffc6e0) : ArtColors::Hex(look.body));
  return sprite;
}

std::shared_ptr<mt::Sprite> PieceArt::FaceOf(int level) {
  // 999 stands in the list only as a level outside 0 to 10, so MakeFace picks the special look,
  // and being last puts it at index 11.
  static const std::vector<std::shared_ptr<mt::Sprite>> faces = [] {
    std::vector<std::shared_ptr<mt::Sprite>> made;
    for (int l : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999}) {
      std::string name = l == 999 ? "face special" : "face " + std::to_string(l);
      made.push_back(mt::Sprite::CreateLazy(std::move(name), size, size, static_cast<float>(size), {0.5f, 0.5f},
                                            [l] { return MakeFace(l); }));
    }
    return made;
  }();
  return faces[static_cast<std::size_t>(IndexOf(level))];
}

// The reference stays valid until the program ends, because the list is a static that is filled
// once. Names here repeat those that Make builds.
const std::vector<std::shared_ptr<mt::Sprite>>& PieceArt::All() {
  static const std::vector<std::shared_ptr<mt::Sprite>> looks = [] {
    std::vector<std::shared_ptr<mt::Sprite>> made;
    for (int level : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 999}) {
      std::string name = level == 999 ? "dongle special" : "dongle " + std::to_string(level);
      made.push_back(mt::Sprite::CreateLazy(std::move(name), size, size, static_cast<float>(size), {0.5f, 0.5f},
                                            [level] { return Make(level); }));
    }
    return made;
  }();
  return looks;
}

std::shared_ptr<mt::Sprite> PieceArt::Of(int level) { return All()[static_cast<std::size_t>(IndexOf(level))]; }

}  // namespace mergetide
