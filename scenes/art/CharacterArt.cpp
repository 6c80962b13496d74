/*
 * Paints two characters out of simple shapes and keeps one shared sprite of each. Girl and Child
 * hand MakeGirl and MakeChild to a lazily created sprite; each of those makes its own sprite,
 * wraps it in a Pen and lays shapes from back to front, so the order of the calls decides what
 * covers what. Coordinates are in layout units with y growing downwards, and Pen turns them into
 * pixels. Brushes and direct calls on the painter are not converted, so gradient points, blur
 * widths and shape functions must be given in pixels.
 */
#include "scenes/art/CharacterArt.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "render/PixelPainter.h"
#include "render/Sprite.h"
#include "scenes/art/ArtColors.h"

namespace mergetide {
namespace {

using Blend = mt::PixelPainter::Blend;
using Brush = mt::PixelPainter::Brush;
using mt::Color;
using mt::Vec2;

constexpr float kScale = 2.0f;  // painted at twice the layout units for crisp edges
constexpr float kPixelsPerUnit = 200.0f;

const Color kSkin = ArtColors::Hex(0xffe1c9);
const Color kSkinShade = ArtColors::Hex(0xf6c3a5);
const Color kOutline = ArtColors::Hex(0x5a3a46);

// Paints in layout units (the placeholder's pixel grid), scaled up by kScale.
class Pen {
 public:
  explicit Pen(mt::Sprite& sprite) : painter(sprite) {}
  static Vec2 P(float x, float y) { return {x * kScale, y * kScale}; }
  void Circle(float x, float y, float r, const Brush& b) { painter.FillCircle(P(x, y), r * kScale, b); }
  void Ellipse(float x, float y, float rx, float ry, float deg, const Brush& b) {
    painter.FillEllipse(P(x, y), {rx * kScale, ry * kScale}, deg, b);
  }
  void Box(float x0, float y0, float x1, float y1, float r, const Brush& b) {
    painter.FillRoundedRect(P(x0, y0), P(x1, y1), r * kScale, b);
  }
  void Line(float x0, float y0, float x1, float y1, float w, const Brush& b) {
    painter.DrawLine(P(x0, y0), P(x1, y1), w * kScale, b);
  }
  void Arc(float x, float y, float r, float from, float to, float w, const Brush& b) {
    painter.StrokeArc(P(x, y), r * kScale, from, to, w * kScale, b);
  }
  void Polygon(std::initializer_list<Vec2> points, const Brush& b) {
    std::vector<Vec2> scaled;
    for (Vec2 p : points) scaled.push_back(p * kScale);
    painter.FillPolygon(scaled, b);
  }
  // Public because FillShape and FillPolygon are also called on it directly; those calls bypass
  // the scaling, so their arguments go through P or are multiplied by kScale.
  mt::PixelPainter painter;
};

Brush Solid(Color c) { return Brush::Solid(c); }
Brush Solid(unsigned hex, float alpha = 1) { return Brush::Solid(ArtColors::Hex(hex, alpha)); }

// Big shiny eyes with two sparkles each.
void Eyes(Pen& pen, float x0, float x1, float y, float rx, float ry) {
  for (float x : {x0, x1}) {
    pen.Ellipse(x, y, rx, ry, 0, Solid(ArtColors::Ink()));
    // Atop keeps this tint within what is already painted, so it has to follow the dark ellipse.
    // It sits low in the eye, leaving the upper part dark behind the large sparkle.
    pen.Ellipse(x, y + ry * 0.45f, rx * 0.7f, ry * 0.4f, 0, Solid(0x6d4aa0, 0.8f).With(Blend::Atop));
    // The sparkles are offset the same way in both eyes, not mirrored, so the light seems to come
    // from one side.
    pen.Circle(x - rx * 0.35f, y - ry * 0.4f, rx * 0.42f, Solid(Color::White()));
    pen.Circle(x + rx * 0.4f, y + ry * 0.35f, rx * 0.2f, Solid(Color::White()));
  }
}

void Cheeks(Pen& pen, float x0, float x1, float y, float r) {
  // The blur belongs to the brush, which Pen does not scale, hence the kScale here: a radius of 8
  // gives a blur of 12.8 pixels.
  for (float x : {x0, x1}) pen.Ellipse(x, y, r, r * 0.6f, 0, Solid(0xff7f9f, 0.45f).Blurred(r * kScale * 0.8f));
}

}  // namespace

// The limbs come before the dress so that it hides their upper ends, and the head comes after the
// collar and the back hair but before the bangs and the face. Moving a block changes what shows.
// The sprite is new on each call, and the caller shares its ownership.
std::shared_ptr<mt::Sprite> CharacterArt::MakeGirl() {
  auto sprite = mt::Sprite::Create("girl", static_cast<int>(160 * kScale), static_cast<int>(200 * kScale),
                                   kPixelsPerUnit);
  Pen pen(*sprite);
  const Color hair = ArtColors::Hex(0x7a4630);
  const Color dress = ArtColors::Hex(0x4d7fe0);

  // Hair behind: a bob falling to the shoulders.
  pen.Circle(80, 66, 52, Solid(hair));
  pen.Box(30, 62, 130, 128, 24, Solid(hair));
  // Legs and shoes.
  pen.Box(64, 160, 75, 190, 5, Solid(kSkin));
  pen.Box(85, 160, 96, 190, 5, Solid(kSkin));
  pen.Ellipse(68, 191, 10, 6, 0, Solid(0xd94a5c));
  pen.Ellipse(92, 191, 10, 6, 0, Solid(0xd94a5c));
  // Arms, waving a little.
  pen.Line(58, 120, 40, 146, 11, Solid(kSkin));
  pen.Line(102, 120, 122, 142, 11, Solid(kSkin));
  pen.Circle(39, 148, 7.5f, Solid(kSkin));
  pen.Circle(123, 144, 7.5f, Solid(kSkin));
  // The sailor dress: a flared body, a white band at the hem, a collar and a bow.
  pen.Polygon({Vec2{60, 108}, Vec2{100, 108}, Vec2{120, 168}, Vec2{40, 168}},
              Brush::Linear(Pen::P(0, 108), ArtColors::Lighter(dress, 0.15f), Pen::P(0, 168),
                            ArtColors::Darker(dress, 0.12f)));
  pen.Box(38, 160, 122, 169, 4, Solid(ArtColors::Darker(dress, 0.15f)));
  // The band is drawn over the dress and the hem with Atop, so its slanted ends cannot spill onto
  // transparent pixels beside the skirt.
  pen.Polygon({Vec2{44, 152}, Vec2{116, 152}, Vec2{118, 157}, Vec2{42, 157}}, Solid(Color::White()).With(Blend::Atop));
  pen.Polygon({Vec2{58, 106}, Vec2{102, 106}, Vec2{92, 128}, Vec2{80, 120}, Vec2{68, 128}}, Solid(Color::White()));
  pen.Polygon({Vec2{62, 109}, Vec2{98, 109}, Vec2{91, 123}, Vec2{80, 117}, Vec2{69, 123}}, Solid(dress));
  pen.Polygon({Vec2{80, 121}, Vec2{68, 114}, Vec2{68, 128}}, Solid(0xff5f7a));
  pen.Polygon({Vec2{80, 121}, Vec2{92, 114}, Vec2{92, 128}}, Solid(0xff5f7a));
  pen.Circle(80, 121, 3.5f, Solid(0xe8435f));
  // Head, with a soft shade under the chin.
  pen.Ellipse(80, 104, 14, 6, 0, Solid(kSkinShade));
  // The gradient's centre and radius are converted by hand, as they are part of the brush. Its
  // centre lies up and left of the head's own, so the skin darkens slightly towards the lower
  // right.
  pen.Circle(80, 70, 44, Brush::Radial(Pen::P(70, 58), 50 * kScale, kSkin, ArtColors::Darker(kSkin, 0.04f)));
  // Bangs over the forehead, scalloped along their lower edge.
  pen.painter.FillShape(Pen::P(30, 10), Pen::P(130, 70),
                        [](Vec2 p) {
                          // The painter passes pixels, so the point is taken back to layout units
                          // before it is compared with the numbers below.
                          Vec2 q = p / kScale;
                          float head = (q - Vec2{80, 66}).Length() - 50;
                          // The lower edge waves between y = 44, in the middle at x = 80, and y =
                          // 50, where the sine reaches 1 or -1; the absolute value turns the wave
                          // into scallops.
                          float edge = q.y - (44 + 6 * std::fabs(std::sin((q.x - 80) * 0.11f)));
                          // The larger of the two distances keeps only what is inside both the
                          // hair circle and the area above the edge. At (80, 40) they are -24 and
                          // -4, so the result is -4, or -8 once scaled back to pixels: inside.
                          return std::max(head, edge) * kScale;
                        },
                        Solid(hair));
  pen.Arc(80, 66, 48, 215, 250, 3, Solid(0xffffff, 0.3f).Blurred(3));
  // A starfish hair clip.
  pen.painter.FillPolygon(mt::PixelPainter::StarPoints(Pen::P(114, 36), 15 * kScale, 7 * kScale, 5, -70),
                          Solid(0xff8a5b));
  pen.Circle(114, 36, 3, Solid(0xffd0a0));
  // Face.
  Eyes(pen, 64, 96, 78, 7.5f, 9.5f);
  Cheeks(pen, 54, 106, 93, 8);
  pen.Arc(80, 88, 7, 30, 150, 3.2f, Solid(kOutline));
  return sprite;
}

// Uses the same back-to-front order as MakeGirl on a smaller grid of 90 x 110 units: the coat
// covers the inner ends of the arms, and the face goes on last.
std::shared_ptr<mt::Sprite> CharacterArt::MakeChild() {
  auto sprite = mt::Sprite::Create("girl child", static_cast<int>(90 * kScale), static_cast<int>(110 * kScale),
                                   kPixelsPerUnit);
  Pen pen(*sprite);
  const Color coat = ArtColors::Hex(0xffcf3f);
  const Color hair = ArtColors::Hex(0x9a6240);

  // Feet, then the round raincoat with its buttons, then little arms.
  pen.Ellipse(35, 103, 8, 5, 0, Solid(0x4d7fe0));
  pen.Ellipse(55, 103, 8, 5, 0, Solid(0x4d7fe0));
  pen.Line(22, 72, 12, 86, 8, Solid(coat));
  pen.Line(68, 72, 78, 86, 8, Solid(coat));
  pen.Circle(12, 88, 5, Solid(kSkin));
  pen.Circle(78, 88, 5, Solid(kSkin));
  pen.Polygon({Vec2{30, 62}, Vec2{60, 62}, Vec2{70, 100}, Vec2{20, 100}},
              Brush::Linear(Pen::P(0, 62), coat, Pen::P(0, 100), ArtColors::Darker(coat, 0.1f)));
  pen.Box(19, 95, 71, 101, 3, Solid(ArtColors::Darker(coat, 0.18f)));
  pen.Circle(45, 78, 2.6f, Solid(0xffffff, 0.9f));
  pen.Circle(45, 88, 2.6f, Solid(0xffffff, 0.9f));
  // Head with a tuft on top.
  pen.Arc(47, 12, 8, 120, 300, 3.5f, Solid(hair));
  pen.Circle(45, 40, 27, Brush::Radial(Pen::P(38, 32), 30 * kScale, kSkin, ArtColors::Darker(kSkin, 0.04f)));
  pen.painter.FillShape(Pen::P(15, 10), Pen::P(75, 40),
                        [](Vec2 p) {
                          Vec2 q = p / kScale;
                          // Half a unit more than the head's radius of 27, so no rim of skin shows
                          // around the hair.
                          float head = (q - Vec2{45, 40}).Length() - 27.5f;
                          // Same scallops as the girl's, here between y = 25 and y = 29.
                          float edge = q.y - (25 + 4 * std::fabs(std::sin((q.x - 45) * 0.16f)));
                          return std::max(head, edge) * kScale;
                        },
                        Solid(hair));
  Eyes(pen, 36, 54, 44, 4.5f, 5.5f);
  Cheeks(pen, 29, 61, 52, 5);
  // A small open smile.
  pen.painter.FillShape(Pen::P(39, 49), Pen::P(51, 58),
                        [](Vec2 p) {
                          Vec2 q = p / kScale;
                          // Cuts a circle of radius 4.5 at y = 51 and keeps its lower half. At
                          // (45, 53) the distances are -2.5 and -2, so the point is inside; at
                          // (45, 50) the second is 1, so it is outside.
                          return std::max((q - Vec2{45, 51}).Length() - 4.5f, 51 - q.y) * kScale;
                        },
                        Solid(0x7a2a45));
  return sprite;
}

// The static is set up once, on the first call, and later calls return the same sprite. The name,
// size and pixels per unit repeat those in MakeGirl, so change them in both places.
std::shared_ptr<mt::Sprite> CharacterArt::Girl() {
  static const std::shared_ptr<mt::Sprite> girl =
      mt::Sprite::CreateLazy("girl", static_cast<int>(160 * kScale), static_cast<int>(200 * kScale), kPixelsPerUnit,
                             {0.5f, 0.5f}, MakeGirl);
  return girl;
}

// As with Girl, the values given here have to agree with those in MakeChild.
std::shared_ptr<mt::Sprite> CharacterArt::Child() {
  static const std::shared_ptr<mt::Sprite> child =
      mt::Sprite::CreateLazy("girl child", static_cast<int>(90 * kScale), static_cast<int>(110 * kScale),
                             kPixelsPerUnit, {0.5f, 0.5f}, MakeChild);
  return child;
}

}  // namespace mergetide
