/*
 * Paints antialiased shapes into a sprite's RGBA8 pixels by signed distance: negative inside the
 * shape, positive outside, in pixels. Each shape method builds a distance function and a clipped
 * box, and Paint picks the loop for the brush's blend mode. PaintWith then walks the rows, turns
 * distance into coverage, asks Ink for the colour and lets Composite write the pixel. Shapes whose
 * distance never exceeds the true one are marked exact, which lets the loop leap over runs of
 * pixels; a wrong mark would leave holes or ragged edges. Colours are stored with straight alpha,
 * not premultiplied.
 */
#include "render/PixelPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace mt {
namespace {

using Brush = PixelPainter::Brush;
using Blend = PixelPainter::Blend;

constexpr float kInv255 = 1.0f / 255.0f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// The pixel rows and columns a shape may touch: [x0, x1) x [y0, y1).
struct Box {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

Box BoxAround(Vec2 min, Vec2 max, const Brush& brush, const Sprite& sprite) {
  // The soft edge reaches half the blur (at least half a pixel) beyond the shape, and one more
  // pixel is spare: blur 0 pads by 1.5, blur 8 by 5. The box is then clipped to the sprite, which
  // is what keeps PaintWith's writes inside the buffer.
  float pad = std::max(brush.blur, 1.0f) * 0.5f + 1.0f;
  Box box;
  box.x0 = std::max(0, static_cast<int>(std::floor(min.x - pad)));
  box.y0 = std::max(0, static_cast<int>(std::floor(min.y - pad)));
  box.x1 = std::min(sprite.width, static_cast<int>(std::ceil(max.x + pad)));
  box.y1 = std::min(sprite.height, static_cast<int>(std::ceil(max.y + pad)));
  return box;
}

// How much of a pixel whose centre is `d` pixels outside the edge is covered.
inline float Coverage(float d, float blur) {
  // A sharp edge ramps over one pixel: a centre right on the edge is half covered, and one 0.25
  // outside is covered by 0.25.
  if (blur <= 1.0f) return std::clamp(0.5f - d, 0.0f, 1.0f);
  // A blurred edge ramps over `blur` pixels centred on the edge, eased at both ends: with blur 4
  // and d = 1, t is 0.25 and the coverage about 0.16.
  float t = std::clamp(0.5f - d / blur, 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Adding 0.5 before the cut rounds to the nearest byte, so 0.5 becomes 128.
inline std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Expects the stops in ascending order of `at`. Values before the first or after the last take
// that stop's colour. Two stops at the same place make a hard step: the place itself takes the
// earlier one, anything past it blends from the later one.
inline Color StopsAt(const std::vector<PixelPainter::Stop>& stops, float t) {
  if (stops.empty()) return Color::White();
  if (t <= stops.front().at) return stops.front().color;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      const auto& a = stops[i - 1];
      const auto& b = stops[i];
      float span = b.at - a.at;
      return Color::Lerp(a.color, b.color, span > 0 ? (t - a.at) / span : 1.0f);
    }
  }
  return stops.back().color;
}

// Lays `src` with coverage `cov` onto one RGBA8 pixel.
template <Blend kBlend>
[[gnu::always_inline]] inline void Composite(std::uint8_t* px, Color src, float cov) {
  float sa = src.a * cov;
  if (sa <= 0) return;
  if constexpr (kBlend == Blend::Over) {
    if (sa >= 1) {
      px[0] = ToByte(src.r);
      px[1] = ToByte(src.g);
      px[2] = ToByte(src.b);
      px[3] = 255;
      return;
    }
    float da = px[3] * kInv255;
    // The colour sum is divided by the resulting alpha, because stored colours are not
    // premultiplied. Half-opaque white on a clear pixel gives alpha 0.5 and colour 0.5 / 0.5 = 1,
    // so the clear pixel's black does not darken the edge. `sa` is above 0 here, so `outA` is too.
    float outA = sa + da * (1 - sa);
    float keep = da * (1 - sa) * kInv255;
    float inv = 1.0f / outA;
    px[0] = ToByte((src.r * sa + px[0] * keep) * inv);
    px[1] = ToByte((src.g * sa + px[1] * keep) * inv);
    px[2] = ToByte((src.b * sa + px[2] * keep) * inv);
    px[3] = ToByte(outA);
  } else if constexpr (kBlend == Blend::Atop) {
    // Atop tints what is already there: clear pixels stay clear, and alpha is left as it was.
    if (px[3] == 0) return;
    float keep = (1 - sa) * kInv255;
    px[0] = ToByte(src.r * sa + px[0] * keep);
    px[1] = ToByte(src.g * sa + px[1] * keep);
    px[2] = ToByte(src.b * sa + px[2] * keep);
  } else {
    // Erase lowers alpha and leaves the colour bytes alone; the brush's colour counts only through
    // its alpha.
    px[3] = ToByte(px[3] * kInv255 * (1 - sa));
  }
}

// A brush made ready for one shape: gradients looked up in a table of colours.
class Ink {
 public:
  // Keeps a reference to the brush, which must outlive the Ink; PaintWith makes one per call.
  explicit Ink(const Brush& brush) : brush_(brush), kind_(brush.kind) {
    if (kind_ == Brush::Kind::Solid) solid_ = brush.At({});
    if (kind_ == Brush::Kind::Linear || kind_ == Brush::Kind::Radial) {
      table_.resize(kTableSize);
      for (int i = 0; i < kTableSize; ++i) {
        table_[static_cast<std::size_t>(i)] = StopsAt(brush.stops, static_cast<float>(i) / (kTableSize - 1));
      }
    }
    Vec2 d = brush.to - brush.from;
    float len2 = d.SqrLength();
    // Dividing by the squared length makes the dot product in At run from 0 at `from` to 1 at
    // `to`, with no division per pixel.
    along_ = len2 > 0 ? d / len2 : Vec2{};
    // Without a radius, the huge factor sends points off the centre past 1, where Table clamps to
    // its last entry.
    invRadius_ = brush.radius > 0 ? 1.0f / brush.radius : 1e9f;
  }

  /// True when the colour does not change along a row of pixels.
  bool SameAlongRow() const {
    // A linear gradient with no x part varies by row only, so PaintWith can use one colour for a
    // whole run.
    return kind_ == Brush::Kind::Solid || (kind_ == Brush::Kind::Linear && along_.x == 0);
  }

  Color At(Vec2 p) const {
    switch (kind_) {
      case Brush::Kind::Solid:
        return solid_;
      case Brush::Kind::Linear:
        return Table((p - brush_.from).Dot(along_));
      case Brush::Kind::Radial:
        return Table((p - brush_.from).Length() * invRadius_);
      case Brush::Kind::Custom:
        return brush_.At(p);
    }
    return solid_;
  }

 private:
  static constexpr int kTableSize = 1024;
  Color Table(float t) const {
    // Rounds to the nearest of 1024 entries: t = 0.5 gives 511.5 + 0.5, entry 512. The clamp keeps
    // the index in range for points outside the gradient.
    return table_[static_cast<std::size_t>(std::clamp(t, 0.0f, 1.0f) * (kTableSize - 1) + 0.5f)];
  }

  const Brush& brush_;
  Brush::Kind kind_;
  Color solid_;
  std::vector<Color> table_;
  Vec2 along_;
  float invRadius_ = 1;
};

// Fills the pixels of `box` by the shape whose signed distance is `distance`. When the
// distance is exact (never more than the true distance), runs of pixels wholly outside or
// wholly inside are passed over without asking it again.
template <Blend kBlend, bool kExact, class Distance>
void PaintWith(Sprite& sprite, Box box, Distance& distance, const Brush& brush) {
  const Ink ink(brush);
  const float blur = brush.blur;
  const float opacity = brush.opacity;
  // Beyond this distance on either side, Coverage is exactly 0 or 1.
  const float edge = std::max(blur, 1.0f) * 0.5f;
  const bool sameAlongRow = ink.SameAlongRow();
  std::uint8_t* pixels = sprite.pixels.data();
  const int width = sprite.width;
  for (int y = box.y0; y < box.y1; ++y) {
    std::uint8_t* row = pixels + static_cast<std::size_t>(y) * width * 4;
    const float py = y + 0.5f;
    for (int x = box.x0; x < box.x1;) {
      Vec2 p{x + 0.5f, py};
      float d = distance(p);
      if (kExact && d > edge + 1) {
        // Distance changes by at most one per pixel moved, so the pixels passed over cannot touch
        // the shape. With no blur and d = 10 the step is 9, and the pixel landed on is still at
        // least 1 away. The test above makes the step at least 1, so the loop always advances.
        x += static_cast<int>(std::min(d - edge, static_cast<float>(box.x1 - x)));
        continue;
      }
      if (kExact && d < -edge - 1) {
        // The same reasoning inward: these pixels are fully covered, so Composite gets the opacity
        // alone and no distance is asked for.
        int end = x + static_cast<int>(std::min(-edge - d, static_cast<float>(box.x1 - x)));
        if (sameAlongRow) {
          Color c = ink.At(p);
          // An opaque run in Over mode replaces the pixels whatever they held, so the four bytes
          // are worked out once and copied.
          if (kBlend == Blend::Over && c.a * opacity >= 1) {
            const std::uint8_t bytes[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), 255};
            for (; x < end; ++x) std::copy(bytes, bytes + 4, row + x * 4);
          } else {
            for (; x < end; ++x) Composite<kBlend>(row + x * 4, c, opacity);
          }
        } else {
          for (; x < end; ++x) Composite<kBlend>(row + x * 4, ink.At({x + 0.5f, py}), opacity);
        }
        continue;
      }
      float cov = Coverage(d, blur) * opacity;
      if (cov > 0) Composite<kBlend>(row + x * 4, ink.At(p), cov);
      ++x;
    }
  }
}

template <bool kExact, class Distance>
void Paint(Sprite& sprite, Box box, Distance&& distance, const Brush& brush) {
  // An empty box, such as that of a shape wholly off the sprite, ends here before Ink builds its
  // colour table.
  if (brush.opacity <= 0 || box.x0 >= box.x1 || box.y0 >= box.y1) return;
  switch (brush.blend) {
    case Blend::Over:
      PaintWith<Blend::Over, kExact>(sprite, box, distance, brush);
      break;
    case Blend::Atop:
      PaintWith<Blend::Atop, kExact>(sprite, box, distance, brush);
      break;
    case Blend::Erase:
      PaintWith<Blend::Erase, kExact>(sprite, box, distance, brush);
      break;
  }
}

inline float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.SqrLength();
  // The clamp holds the nearest point between the ends, which gives lines round caps. A segment of
  // zero length measures from its single point.
  float t = len2 > 0 ? std::clamp((p - a).Dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
  return (p - (a + ab * t)).Length();
}

Vec2 OnCircle(Vec2 centre, float radius, float degrees) {
  float a = degrees * kDegToRad;
  return {centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius};
}

}  // namespace

Brush PixelPainter::Brush::Solid(Color color) {
  Brush b;
  b.stops = {{0, color}};
  return b;
}

Brush PixelPainter::Brush::Linear(Vec2 from, Color a, Vec2 to, Color b) { return Linear(from, to, {{0, a}, {1, b}}); }

Brush PixelPainter::Brush::Linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
  Brush b;
  b.kind = Kind::Linear;
  b.from = from;
  b.to = to;
  b.stops = std::move(stops);
  return b;
}

Brush PixelPainter::Brush::Radial(Vec2 centre, float radius, Color inner, Color outer) {
  return Radial(centre, radius, {{0, inner}, {1, outer}});
}

Brush PixelPainter::Brush::Radial(Vec2 centre, float radius, std::vector<Stop> stops) {
  Brush b;
  b.kind = Kind::Radial;
  // The centre is kept in `from`, the field that both Ink and At measure a radial brush from.
  b.from = centre;
  b.radius = radius;
  b.stops = std::move(stops);
  return b;
}

Brush PixelPainter::Brush::Custom(std::function<Color(Vec2)> colorAt) {
  Brush b;
  b.kind = Kind::Custom;
  b.custom = std::move(colorAt);
  return b;
}

// This and the next two return a changed copy, so calls can be chained and the brush they start
// from stays as it was.
Brush PixelPainter::Brush::Blurred(float pixels) const {
  Brush b = *this;
  b.blur = std::max(0.0f, pixels);
  return b;
}

Brush PixelPainter::Brush::With(Blend mode) const {
  Brush b = *this;
  b.blend = mode;
  return b;
}

Brush PixelPainter::Brush::Faded(float factor) const {
  Brush b = *this;
  // Factors multiply: fading by 0.5 twice leaves a quarter of the opacity.
  b.opacity = std::clamp(opacity * factor, 0.0f, 1.0f);
  return b;
}

// Works the colour out directly from the stops. Ink calls it for solid and custom brushes and uses
// its table for gradients.
Color PixelPainter::Brush::At(Vec2 p) const {
  switch (kind) {
    case Kind::Solid:
      return stops.empty() ? Color::White() : stops.front().color;
    case Kind::Linear: {
      Vec2 d = to - from;
      float len2 = d.SqrLength();
      return StopsAt(stops, len2 > 0 ? (p - from).Dot(d) / len2 : 0.0f);
    }
    case Kind::Radial:
      return StopsAt(stops, radius > 0 ? (p - from).Length() / radius : 1.0f);
    case Kind::Custom:
      return custom ? custom(p) : Color::White();
  }
  return Color::White();
}

// Existing pixels are kept, so painting can continue on a finished picture. A sprite without a
// positive size gets no buffer, and the drawing methods then return early.
PixelPainter::PixelPainter(Sprite& sprite) : sprite_(sprite) {
  // A clear buffer of the right size, made directly: zero bytes are clear pixels.
  if (!sprite_.hasPixels() && sprite_.width > 0 && sprite_.height > 0) {
    sprite_.pixels.assign(static_cast<std::size_t>(sprite_.width) * sprite_.height * 4, 0);
  }
}

void PixelPainter::Clear(Color color) {
  if (!sprite_.hasPixels()) return;
  // Overwrites all four channels without blending, so a transparent colour really empties the
  // picture.
  const std::uint8_t c[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (std::size_t i = 0; i < sprite_.pixels.size(); i += 4) std::copy(c, c + 4, sprite_.pixels.begin() + i);
}

void PixelPainter::Fill(const Brush& brush) {
  if (!sprite_.hasPixels()) return;
  // The distance is deep inside everywhere, so each row is a single run and the picture's borders
  // get no soft edge, even with a blurred brush.
  Paint<true>(sprite_, {0, 0, sprite_.width, sprite_.height}, [](Vec2) { return -1e9f; }, brush);
}

void PixelPainter::FillCircle(Vec2 centre, float radius, const Brush& brush) {
  if (!sprite_.hasPixels() || radius <= 0) return;
  Vec2 r{radius, radius};
  Paint<true>(sprite_, BoxAround(centre - r, centre + r, brush, sprite_),
        [centre, radius](Vec2 p) { return (p - centre).Length() - radius; }, brush);
}

void PixelPainter::FillEllipse(Vec2 centre, Vec2 radii, float rotationDegrees, const Brush& brush) {
  if (!sprite_.hasPixels() || radii.x <= 0 || radii.y <= 0) return;
  float a = rotationDegrees * kDegToRad;
  float c = std::cos(a);
  float s = std::sin(a);
  // The larger radius is used both ways, so the box holds the ellipse at any rotation.
  float reach = std::max(radii.x, radii.y);
  Vec2 r{reach, reach};
  // Not marked exact: the estimate can exceed the true distance, and leaping by it could pass over
  // covered pixels.
  Paint<false>(sprite_, BoxAround(centre - r, centre + r, brush, sprite_),
        [=](Vec2 p) {
          // Into the ellipse's own axes, then the usual first-order distance estimate.
          Vec2 d = p - centre;
          Vec2 q{d.x * c + d.y * s, -d.x * s + d.y * c};
          float k0 = Vec2{q.x / radii.x, q.y / radii.y}.Length();
          float k1 = Vec2{q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)}.Length();
          // Near the centre `k1` goes to zero and the division below would fail; the smaller
          // radius is the depth there.
          if (k1 <= 1e-6f) return -std::min(radii.x, radii.y);
          // With radii 10 and 5 and a point 12 along the long axis, k0 is 1.2 and k1 is 0.12,
          // which gives 1.2 * 0.2 / 0.12 = 2 pixels outside.
          return k0 * (k0 - 1) / k1;
        },
        brush);
}

void PixelPainter::StrokeRing(Vec2 centre, float radius, float thickness, const Brush& brush) {
  if (!sprite_.hasPixels() || thickness <= 0) return;
  float half = thickness / 2;
  Vec2 r{radius + half, radius + half};
  // Distance to the circle line less half the thickness: radius 10 and thickness 4 cover the
  // points from 8 to 12 from the centre.
  Paint<true>(sprite_, BoxAround(centre - r, centre + r, brush, sprite_),
        [=](Vec2 p) { return std::fabs((p - centre).Length() - radius) - half; }, brush);
}

void PixelPainter::StrokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float thickness,
                             const Brush& brush) {
  if (!sprite_.hasPixels() || thickness <= 0) return;
  float span = toDegrees - fromDegrees;
  if (span >= 360 || span <= -360) {
    StrokeRing(centre, radius, thickness, brush);
    return;
  }
  // Brings the span into 0 to 360, always measured towards growing angles: from 90 to 0 is a span
  // of -90 and becomes 270. Full turns were handled above, since here they would shrink to 0.
  span = std::fmod(span + 360.0f, 360.0f);
  float half = thickness / 2;
  Vec2 endA = OnCircle(centre, radius, fromDegrees);
  Vec2 endB = OnCircle(centre, radius, fromDegrees + span);
  Vec2 r{radius + half, radius + half};
  Paint<true>(sprite_, BoxAround(centre - r, centre + r, brush, sprite_),
        [=](Vec2 p) {
          Vec2 d = p - centre;
          float angle = std::atan2(d.y, d.x) / kDegToRad - fromDegrees;
          // The double fmod brings negative angles into range too: -30 becomes 330, so it can be
          // compared with the span.
          angle = std::fmod(std::fmod(angle, 360.0f) + 360.0f, 360.0f);
          if (angle <= span) return std::fabs(d.Length() - radius) - half;
          // Outside the span the nearest part of the arc is one of its ends, which makes the caps
          // round.
          return std::min((p - endA).Length(), (p - endB).Length()) - half;
        },
        brush);
}

void PixelPainter::FillRoundedRect(Vec2 min, Vec2 max, float cornerRadius, const Brush& brush) {
  if (!sprite_.hasPixels() || max.x <= min.x || max.y <= min.y) return;
  Vec2 centre = (min + max) * 0.5f;
  Vec2 half = (max - min) * 0.5f;
  // A corner radius above half the shorter side is cut to it, so a large value gives a pill shape.
  float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
  Paint<true>(sprite_, BoxAround(min, max, brush, sprite_),
        [=](Vec2 p) {
          // Folds the point into one quadrant and measures from the rectangle shrunk by `r`;
          // taking `r` off at the end rounds the corners.
          float qx = std::fabs(p.x - centre.x) - half.x + r;
          float qy = std::fabs(p.y - centre.y) - half.y + r;
          float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
          // The first term counts only outside the shrunk rectangle and the second only inside it,
          // so one of them is always zero.
          return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        brush);
}

void PixelPainter::FillPolygon(const std::vector<Vec2>& points, const Brush& brush) {
  if (!sprite_.hasPixels() || points.size() < 3) return;
  Vec2 lo = points.front();
  Vec2 hi = points.front();
  for (Vec2 p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Each edge with its inverse squared length, so the distance needs no division per edge.
  struct Edge {
    Vec2 a;
    Vec2 e;
    float invLen2;
  };
  std::vector<Edge> edges;
  edges.reserve(points.size());
  // `j` trails `i` and starts at the last point, so the outline closes by itself and the first
  // point need not be repeated.
  for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    Vec2 e = points[i] - points[j];
    float len2 = e.SqrLength();
    // Two equal points in a row give an inverse of 0, which makes the edge measure as a single
    // point instead of dividing by zero.
    edges.push_back({points[j], e, len2 > 0 ? 1.0f / len2 : 0.0f});
  }
  Paint<true>(sprite_, BoxAround(lo, hi, brush, sprite_),
        [&edges](Vec2 p) {
          // Nearest edge for the distance, crossings of a ray to the right for inside.
          float best = 1e30f;
          bool inside = false;
          for (const Edge& edge : edges) {
            Vec2 w = p - edge.a;
            float t = std::clamp(w.Dot(edge.e) * edge.invLen2, 0.0f, 1.0f);
            best = std::min(best, (w - edge.e * t).SqrLength());
            float by = edge.a.y + edge.e.y;
            // The two height tests differ only when the edge crosses the point's row, so a level
            // edge never reaches the division by `e.y`. Each crossing flips `inside`, so areas the
            // outline winds around twice stay empty.
            if ((edge.a.y > p.y) != (by > p.y) && p.x < edge.a.x + (p.y - edge.a.y) / edge.e.y * edge.e.x) {
              inside = !inside;
            }
          }
          // Squared distances are compared in the loop, which leaves one square root per pixel.
          float d = std::sqrt(best);
          return inside ? -d : d;
        },
        brush);
}

void PixelPainter::DrawLine(Vec2 a, Vec2 b, float thickness, const Brush& brush) {
  DrawPolyline({a, b}, thickness, brush);
}

void PixelPainter::DrawPolyline(const std::vector<Vec2>& points, float thickness, const Brush& brush) {
  if (!sprite_.hasPixels() || points.empty() || thickness <= 0) return;
  float half = thickness / 2;
  Vec2 lo = points.front();
  Vec2 hi = points.front();
  for (Vec2 p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  Vec2 pad{half, half};
  Paint<true>(sprite_, BoxAround(lo - pad, hi + pad, brush, sprite_),
        [&points, half](Vec2 p) {
          // Starting from the first point lets a single point draw a round dot. The whole line is
          // one distance, so each pixel is painted once and a translucent brush does not darken at
          // the joints.
          float best = (p - points.front()).Length();
          for (std::size_t i = 1; i < points.size(); ++i) best = std::min(best, SegmentDistance(p, points[i - 1], points[i]));
          return best - half;
        },
        brush);
}

void PixelPainter::FillShape(Vec2 min, Vec2 max, const std::function<float(Vec2)>& distance, const Brush& brush) {
  if (!sprite_.hasPixels() || !distance) return;
  // The caller's distance is not assumed exact, so it is asked at every pixel of the box. `min`
  // and `max` must enclose the shape, as anything beyond the padded box is cut off.
  Paint<false>(sprite_, BoxAround(min, max, brush, sprite_), distance, brush);
}

std::vector<Vec2> PixelPainter::StarPoints(Vec2 centre, float outerRadius, float innerRadius, int points,
                                           float rotationDegrees) {
  std::vector<Vec2> corners;
  if (points < 2) return corners;
  // Five points give steps of 36 degrees and ten corners, outer and inner in turn, starting with
  // an outer one at `rotationDegrees`. Fewer than two points give an empty list, which FillPolygon
  // ignores.
  float step = 180.0f / static_cast<float>(points);
  for (int i = 0; i < points * 2; ++i) {
    float radius = i % 2 == 0 ? outerRadius : innerRadius;
    corners.push_back(OnCircle(centre, radius, rotationDegrees + step * static_cast<float>(i)));
  }
  return corners;
}

Color PixelPainter::Over(Color source, Color destination) {
  float outA = source.a + destination.a * (1 - source.a);
  // Two fully clear colours would otherwise divide by zero.
  if (outA <= 0) return Color::Clear();
  float keep = destination.a * (1 - source.a);
  return {(source.r * source.a + destination.r * keep) / outA, (source.g * source.a + destination.g * keep) / outA,
          (source.b * source.a + destination.b * keep) / outA, outA};
}

}  // namespace mt
