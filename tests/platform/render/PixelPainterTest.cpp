/*
 * Paints shapes with a PixelPainter into small sprites and reads the pixels back, checking
 * coverage, blending and edge softness. Each test makes a clear canvas, wraps it in a painter and
 * draws with a Brush that carries the colour, blend mode and blur. Expected values come from
 * geometry: a pixel is judged at its centre, half a pixel in from its corner, and the alpha summed
 * over a canvas stands for the painted area.
 */
#include "render/PixelPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace mt {
namespace {

using Blend = PixelPainter::Blend;
using Brush = PixelPainter::Brush;

// One step of an 8-bit channel, the unit for tolerances on values that were rounded to bytes.
constexpr float kByte = 1.0f / 255.0f;

// A blank sprite of the given size with its pixel buffer.
std::shared_ptr<Sprite> Canvas(int w, int h) {
  auto sprite = Sprite::Create("canvas", w, h);
  sprite->AllocatePixels();
  return sprite;
}

// With an opaque brush on a clear canvas this is the painted area in pixels, as a half covered
// pixel adds 0.5.
float TotalAlpha(const Sprite& s) {
  float sum = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) sum += s.GetPixel(x, y).a;
  return sum;
}

// Counts the soft edge pixels. The limits leave out alphas within about five byte steps of clear
// or opaque, which rounding alone could produce.
int PartlyCovered(const Sprite& s) {
  int n = 0;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) n += s.GetPixel(x, y).a > 0.02f && s.GetPixel(x, y).a < 0.98f;
  return n;
}

void ExpectColorNear(Color actual, Color expected) {
  EXPECT_NEAR(actual.r, expected.r, 2 * kByte);
  EXPECT_NEAR(actual.g, expected.g, 2 * kByte);
  EXPECT_NEAR(actual.b, expected.b, 2 * kByte);
  EXPECT_NEAR(actual.a, expected.a, 2 * kByte);
}

TEST(PixelPainter, FilledCircleIsOpaqueInsideClearOutsideAndSoftOnItsEdge) {
  auto sprite = Canvas(40, 40);
  PixelPainter painter(*sprite);
  const float radius = 12.3f;
  painter.FillCircle({20, 20}, radius, Brush::Solid({1, 0, 0, 1}));

  ExpectColorNear(sprite->GetPixel(20, 20), {1, 0, 0, 1});
  for (auto [x, y] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}}) EXPECT_EQ(sprite->GetPixel(x, y).a, 0);
  // The rim is anti-aliased: many pixels partly covered, and coverage adds up to the disc's area.
  EXPECT_GT(PartlyCovered(*sprite), 40);
  // The area is about 475 pixels, so the 1 % margin allows an error of under 5 pixels around the
  // whole rim.
  EXPECT_NEAR(TotalAlpha(*sprite), 3.14159f * radius * radius, 0.01f * 3.14159f * radius * radius);
  // Pixel (32, 20) has its centre (32.5, 20.5) just outside the edge: covered by what is left inside.
  EXPECT_NEAR(sprite->GetPixel(32, 20).a, 0.5f - (std::hypot(12.5f, 0.5f) - radius), 2 * kByte);
}

// Colours here are not premultiplied: half red is {1, 0, 0, 0.5}, and the expected colour is given
// in the same form.
struct BlendCase {
  const char* name;
  Color under;
  Color brush;
  Blend blend;
  Color expected;
};

TEST(PixelPainter, BlendsLayTheBrushOverWhatIsThere) {
  // Half red over half blue has alpha 0.5 + 0.5 * 0.5 = 0.75, and red's share is 0.5 / 0.75 = 2/3.
  // Atop mixes the colours but keeps the old alpha; Erase multiplies the alpha by one minus the
  // brush's and ignores the brush's colour.
  const BlendCase cases[] = {
      {"half red over blue", {0, 0, 1, 1}, {1, 0, 0, 0.5f}, Blend::Over, {0.5f, 0, 0.5f, 1}},
      {"half red over nothing", {0, 0, 0, 0}, {1, 0, 0, 0.5f}, Blend::Over, {1, 0, 0, 0.5f}},
      {"half red over half blue", {0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, Blend::Over, {2.0f / 3, 0, 1.0f / 3, 0.75f}},
      {"atop keeps the alpha under it", {0, 0, 1, 0.5f}, {1, 0, 0, 0.5f}, Blend::Atop, {0.5f, 0, 0.5f, 0.5f}},
      {"atop paints nothing on nothing", {0, 0, 0, 0}, {1, 0, 0, 1}, Blend::Atop, {0, 0, 0, 0}},
      {"erase by half", {0, 1, 0, 1}, {0, 0, 0, 0.5f}, Blend::Erase, {0, 1, 0, 0.5f}},
  };
  for (const BlendCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto sprite = Canvas(4, 4);
    PixelPainter painter(*sprite);
    painter.Clear(c.under);
    painter.Fill(Brush::Solid(c.brush).With(c.blend));
    ExpectColorNear(sprite->GetPixel(2, 2), c.expected);
    // The static helper has to agree with what the painter does to a pixel; it takes the upper
    // colour first.
    if (c.blend == Blend::Over) ExpectColorNear(PixelPainter::Over(c.brush, c.under), c.expected);
  }
}

TEST(PixelPainter, RoundedRectangleHasClearCornersAndFullSides) {
  auto sprite = Canvas(60, 30);
  PixelPainter painter(*sprite);
  painter.FillRoundedRect({0, 0}, {60, 30}, 10, Brush::Solid(Color::White()));
  for (auto [x, y] : {std::pair{0, 0}, {59, 0}, {0, 29}, {59, 29}, {1, 1}}) EXPECT_EQ(sprite->GetPixel(x, y).a, 0);
  EXPECT_EQ(sprite->GetPixel(30, 0).a, 1);
  EXPECT_EQ(sprite->GetPixel(0, 15).a, 1);
  // On the corner's curve: partly covered.
  EXPECT_GT(sprite->GetPixel(3, 2).a, 0.3f);
  // The centre (3.5, 2.5) lies 9.92 from the corner circle's centre (10, 10). With a radius of 10
  // that leaves about 0.58 covered.
  EXPECT_LT(sprite->GetPixel(3, 2).a, 0.8f);
}

TEST(PixelPainter, PolygonFillsInsideOnlyEvenWhereItTurnsInward) {
  auto sprite = Canvas(64, 64);
  PixelPainter painter(*sprite);
  // A star has inward corners: filling its convex outline instead would paint pixel (44, 12),
  // which has to stay clear.
  painter.FillPolygon(PixelPainter::StarPoints({32, 32}, 30, 12, 5), Brush::Solid(Color::White()));
  EXPECT_EQ(sprite->GetPixel(32, 32).a, 1);
  EXPECT_EQ(sprite->GetPixel(32, 8).a, 1);  // inside the upper tip
  // Between the two upper tips, outside the inner corner.
  EXPECT_EQ(sprite->GetPixel(44, 12).a, 0);

  auto square = Canvas(32, 32);
  PixelPainter(*square).FillPolygon({{5.25f, 5.5f}, {15.25f, 5.5f}, {15.25f, 15.5f}, {5.25f, 15.5f}},
                                    Brush::Solid(Color::White()));
  // The square is 10 x 10 but touches 11 columns and 11 rows. Painting touched pixels whole would
  // give 121; partial coverage at the edges brings the sum back to 100.
  EXPECT_NEAR(TotalAlpha(*square), 100, 1.0f);
}

TEST(PixelPainter, ThickLineHasRoundCapsAndGradientsRunAlongTheirAxis) {
  auto sprite = Canvas(40, 20);
  PixelPainter painter(*sprite);
  painter.DrawLine({10, 10}, {30, 10}, 8, Brush::Linear({10, 0}, Color::Black(), {30, 0}, Color::White()));
  EXPECT_EQ(sprite->GetPixel(7, 10).a, 1);   // 2.5 px past the end, inside the round cap
  EXPECT_EQ(sprite->GetPixel(6, 6).a, 0);    // the cap's corner is cut away
  EXPECT_EQ(sprite->GetPixel(20, 15).a, 0);  // beyond the line's half thickness
  EXPECT_LT(sprite->GetPixel(12, 10).r, sprite->GetPixel(28, 10).r);
  // The pixel's centre is at x 19.5, so the gradient from 10 to 30 stands at 9.5 / 20 = 0.475.
  EXPECT_NEAR(sprite->GetPixel(19, 10).r, 0.475f, 2 * kByte);
}

TEST(PixelPainter, BlurSoftensTheEdgeWithoutChangingTheArea) {
  auto crisp = Canvas(64, 64);
  auto soft = Canvas(64, 64);
  PixelPainter(*crisp).FillCircle({32, 32}, 16, Brush::Solid(Color::White()));
  PixelPainter(*soft).FillCircle({32, 32}, 16, Brush::Solid(Color::White()).Blurred(10));
  EXPECT_GT(PartlyCovered(*soft), 4 * PartlyCovered(*crisp));
  // The blur fades to both sides of the edge, so what the inside loses the outside gains, within 4
  // %.
  EXPECT_NEAR(TotalAlpha(*soft), TotalAlpha(*crisp), 0.04f * TotalAlpha(*crisp));
  EXPECT_GT(soft->GetPixel(50, 32).a, 0);  // 2.5 px beyond the edge, inside the glow
}

TEST(PixelPainter, ArcCoversOnlyItsSpan) {
  auto sprite = Canvas(40, 40);
  // The lower half: from 0 degrees (right) clockwise to 180 (left), through the bottom.
  PixelPainter(*sprite).StrokeArc({20, 20}, 12, 0, 180, 4, Brush::Solid(Color::White()));
  EXPECT_EQ(sprite->GetPixel(20, 32).a, 1);
  // Lies on the full ring, 12.5 above the centre with the band reaching from 10 to 14, but outside
  // the span.
  EXPECT_EQ(sprite->GetPixel(20, 7).a, 0);
  EXPECT_EQ(sprite->GetPixel(32, 20).a, 1);  // the round end at 0 degrees
}

TEST(PixelPainter, ShapesOutsideOrEmptyPaintNothingAndNeverFail) {
  auto sprite = Canvas(16, 16);
  PixelPainter painter(*sprite);
  Brush white = Brush::Solid(Color::White());
  painter.FillCircle({-100, -100}, 10, white);
  painter.FillCircle({8, 8}, -3, white);
  // The second point is the far corner, not a size, so this rectangle is inside out and has no
  // area.
  painter.FillRoundedRect({10, 10}, {5, 5}, 2, white);
  painter.FillPolygon({{1, 1}, {5, 5}}, white);
  painter.DrawPolyline({}, 3, white);
  painter.FillEllipse({8, 8}, {0, 4}, 0, white);
  painter.FillShape({0, 0}, {16, 16}, nullptr, white);
  EXPECT_EQ(TotalAlpha(*sprite), 0);

  // A sprite of no size has no buffer to write to; painting must neither touch nor create one.
  auto empty = Sprite::Create("empty", 0, 0);
  PixelPainter nothing(*empty);
  nothing.FillCircle({0, 0}, 5, white);
  nothing.Fill(white);
  EXPECT_TRUE(empty->pixels.empty());
}

}  // namespace
}  // namespace mt
