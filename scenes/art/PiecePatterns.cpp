/*
 * Paints one kind of marking over a piece's body. Placed marks come from tables of spots in units
 * of the radius, which At turns into pixels, while bands, dots, scales and rays are computed in
 * loops. The shared brush blends with Atop, so marks may run past the rim and still end at the
 * disc; this needs the body to be painted first. Only the crown of Sunburst uses brushes without
 * Atop, and its coordinates keep it inside the disc.
 */
#include "scenes/art/PiecePatterns.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "render/PixelPainter.h"
#include "scenes/art/ArtColors.h"

namespace mergetide {
namespace {

using Blend = mt::PixelPainter::Blend;
using Brush = mt::PixelPainter::Brush;
using mt::Color;
using mt::Vec2;

// Places in units of the radius, from the centre (y down); they keep clear of the face.
struct Spot {
  float x;
  float y;
  // Radius of the mark as a share of the disc's radius: the outer radius for stars, half the width
  // for hearts.
  float size;
};

constexpr Spot kFreckles[] = {{-0.15f, -0.64f, 0.065f}, {0.14f, -0.72f, 0.055f}, {0.38f, -0.56f, 0.07f},
                              {-0.44f, -0.46f, 0.055f}, {0.64f, -0.3f, 0.06f},  {-0.74f, 0.02f, 0.065f},
                              {0.78f, 0.12f, 0.055f},   {-0.32f, 0.76f, 0.06f}, {0.34f, 0.78f, 0.065f},
                              {0.0f, 0.86f, 0.05f},     {-0.62f, -0.2f, 0.045f}};
// Several spots cross the rim on purpose of their numbers: the last lies at y = 1.0 with radius
// 0.24, so only its inner part shows.
constexpr Spot kSpots[] = {{-0.56f, -0.58f, 0.24f}, {0.5f, -0.66f, 0.2f}, {0.9f, 0.28f, 0.22f},
                           {-0.92f, 0.34f, 0.2f},   {0.02f, 1.0f, 0.24f}};
constexpr Spot kStars[] = {{-0.5f, -0.58f, 0.15f}, {0.08f, -0.76f, 0.12f}, {0.58f, -0.5f, 0.14f},
                           {-0.8f, 0.28f, 0.11f},  {0.8f, 0.34f, 0.12f},   {0.0f, 0.86f, 0.1f}};
constexpr Spot kBubbles[] = {{-0.52f, -0.6f, 0.15f}, {-0.2f, -0.78f, 0.08f}, {0.42f, -0.62f, 0.11f},
                             {0.7f, -0.3f, 0.07f},   {-0.8f, 0.22f, 0.09f},  {0.78f, 0.38f, 0.13f},
                             {-0.36f, 0.78f, 0.08f}};
constexpr Spot kHearts[] = {{-0.5f, -0.58f, 0.17f}, {0.52f, -0.58f, 0.15f}, {0.0f, -0.8f, 0.11f},
                            {-0.82f, 0.26f, 0.13f}, {0.82f, 0.3f, 0.13f},   {0.0f, 0.86f, 0.12f}};

Vec2 At(Vec2 centre, float r, const Spot& s) { return centre + Vec2{s.x * r, s.y * r}; }

// Samples the well-known sine and cosine heart curve at 28 points. Its x runs from -16 to 16, so
// dividing by 16 makes `size` half the width. The minus sign turns it upright for y down, and the
// shift by 2 roughly centres it. With size 16 the notch is 7 above `at` and the tip 15 below.
std::vector<Vec2> HeartPoints(Vec2 at, float size) {
  std::vector<Vec2> points;
  for (int i = 0; i < 28; ++i) {
    float t = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 28;
    float s = std::sin(t);
    float x = 16 * s * s * s;
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    points.push_back(at + Vec2{x, -y - 2} * (size / 16));
  }
  return points;
}

// A wavy band across the disc at height y0 (in pixels), for stripes of water.
float WaveBand(Vec2 p, float y0, float amplitude, float wavelength, float thickness) {
  float k = 2 * std::numbers::pi_v<float> / wavelength;
  float slope = amplitude * k * std::cos(k * p.x);
  return std::fabs(p.y - (y0 + amplitude * std::sin(k * p.x))) / std::sqrt(1 + slope * slope) - thickness / 2;
}

}  // namespace

void PiecePatterns::Paint(mt::PixelPainter& painter, Vec2 centre, float r, Kind kind, Color tone) {
  // Callers' tone may be translucent; Atop blends it in without adding coverage outside the body.
  const Brush paint = Brush::Solid(tone).With(Blend::Atop);
  const Vec2 lo = centre - Vec2{r, r};
  const Vec2 hi = centre + Vec2{r, r};
  switch (kind) {
    case Kind::Freckles:
      for (const Spot& s : kFreckles) painter.FillCircle(At(centre, r, s), s.size * r, paint);
      break;
    case Kind::Spots:
      for (const Spot& s : kSpots) painter.FillCircle(At(centre, r, s), s.size * r, paint.Blurred(0.05f * r));
      break;
    case Kind::Waves:
      // Two bands lie above the face and two below it.
      for (float y : {-0.6f, 0.66f, -0.92f, 0.96f}) {
        float y0 = centre.y + y * r;
        painter.FillShape(lo, hi, [=](Vec2 p) { return WaveBand(p, y0, 0.06f * r, 0.55f * r, 0.15f * r); }, paint);
      }
      break;
    case Kind::Stars:
      for (const Spot& s : kStars) {
        painter.FillPolygon(mt::PixelPainter::StarPoints(At(centre, r, s), s.size * r, s.size * r * 0.45f, 5), paint);
      }
      break;
    case Kind::Buoy:
      // A life-ring band: four light arcs on a faint ring near the rim.
      painter.StrokeRing(centre, 0.8f * r, 0.16f * r, paint.Faded(0.35f));
      for (int i = 0; i < 4; ++i) {
        // The arcs cover -70 to -30, 20 to 60, 110 to 150 and 200 to 240 degrees, leaving gaps of
        // 50 where only the faint ring shows.
        float from = -70.0f + 90.0f * static_cast<float>(i);
        painter.StrokeArc(centre, 0.8f * r, from, from + 40, 0.16f * r, paint);
      }
      break;
    case Kind::Bubbles:
      for (const Spot& s : kBubbles) {
        Vec2 at = At(centre, r, s);
        painter.FillCircle(at, s.size * r, paint.Faded(0.25f));
        painter.StrokeRing(at, s.size * r, 0.035f * r, paint);
        painter.FillCircle(at + Vec2{-0.35f, -0.35f} * (s.size * r), 0.25f * s.size * r, paint);
      }
      break;
    case Kind::Stripes: {
      // Slanting bands, the middle one left out so the face stays clear.
      const Vec2 normal = Vec2{1, -1} / std::sqrt(2.0f);
      for (float offset : {-1.2f, -0.62f, 0.62f, 1.2f}) {
        float o = offset * r;
        painter.FillShape(lo, hi, [=](Vec2 p) { return std::fabs((p - centre).Dot(normal) - o) - 0.11f * r; }, paint);
      }
      break;
    }
    case Kind::Polka:
      for (int gy = -3; gy <= 3; ++gy) {
        for (int gx = -3; gx <= 3; ++gx) {
          // Odd rows move by half a step. In C++ an odd negative gy gives a remainder of -1, so
          // the test is for non-zero rather than for 1.
          Vec2 q{(static_cast<float>(gx) + (gy % 2 != 0 ? 0.5f : 0.0f)) * 0.4f, static_cast<float>(gy) * 0.36f};
          // A dot is skipped by its centre alone: (0.6, 0.36) falls on the face and is left out,
          // while (0.6, -0.36) is above it and is painted.
          bool onFace = std::fabs(q.x) < 0.62f && q.y > -0.3f && q.y < 0.6f;
          if (!onFace) painter.FillCircle(centre + q * r, 0.075f * r, paint);
        }
      }
      break;
    case Kind::Hearts:
      for (const Spot& s : kHearts) painter.FillPolygon(HeartPoints(At(centre, r, s), s.size * r), paint);
      break;
    case Kind::Scales:
      // Rows of little arches, like a fish's scales, along the top and the bottom.
      for (float row : {-0.72f, -0.5f, 0.7f, 0.9f}) {
        // Two of the rows move by half the 0.26 spacing so that arches sit over gaps. The exact
        // float comparison works because both sides are the same literals; changing a row's height
        // means changing it here too.
        float shift = (row == -0.5f || row == 0.9f) ? 0.13f : 0.0f;
        for (float x = -1.2f + shift; x <= 1.2f; x += 0.26f) {
          painter.StrokeArc(centre + Vec2{x, row} * r, 0.13f * r, 180, 360, 0.05f * r, paint);
        }
      }
      break;
    case Kind::Sunburst: {
      for (int i = 0; i < 14; ++i) {
        float a = static_cast<float>(i) * 2 * std::numbers::pi_v<float> / 14;
        float w = 0.11f;
        // Each ray is a thin triangle 0.22 radians wide, with rays about 0.45 apart. Its far edge
        // lies beyond the rim, so the clipped end follows the disc's curve.
        painter.FillPolygon({centre, centre + Vec2{std::cos(a - w), std::sin(a - w)} * (1.2f * r),
                             centre + Vec2{std::cos(a + w), std::sin(a + w)} * (1.2f * r)},
                            paint.Faded(0.45f));
      }
      // A little crown on top: the top of the line.
      const float y0 = centre.y - 0.58f * r;
      const float cx = centre.x;
      std::vector<Vec2> crown = {{cx - 0.3f * r, y0},          {cx - 0.34f * r, y0 - 0.24f * r},
                                 {cx - 0.17f * r, y0 - 0.12f * r}, {cx, y0 - 0.3f * r},
                                 {cx + 0.17f * r, y0 - 0.12f * r}, {cx + 0.34f * r, y0 - 0.24f * r},
                                 {cx + 0.3f * r, y0}};
      Color gold = ArtColors::Hex(0xfff1a8);
      // The polyline leaves the base open, so a separate line closes it. Filling afterwards covers
      // the inner half of the outline.
      painter.DrawPolyline({crown.begin(), crown.end()}, 0.07f * r, Brush::Solid(ArtColors::Hex(0xc77d12)));
      painter.DrawLine(crown.back(), crown.front(), 0.07f * r, Brush::Solid(ArtColors::Hex(0xc77d12)));
      painter.FillPolygon(crown, Brush::Solid(gold));
      painter.FillCircle({cx, y0 - 0.08f * r}, 0.045f * r, Brush::Solid(ArtColors::Hex(0xff5a7a)));
      break;
    }
    case Kind::Sparkles:
      for (const Spot& s : kStars) {
        // Uses the same places as Stars, with four longer points and a narrower waist.
        painter.FillPolygon(mt::PixelPainter::StarPoints(At(centre, r, s), s.size * r * 1.1f, s.size * r * 0.28f, 4),
                            paint);
      }
      break;
  }
}

}  // namespace mergetide
