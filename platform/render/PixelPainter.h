#pragma once

#include <functional>
#include <vector>

#include "core/Color.h"
#include "core/Vec2.h"
#include "render/Sprite.h"

namespace mt {

/// Draws anti-aliased shapes into a sprite's RGBA8 pixels (straight alpha), for art made
/// by code. Coordinates are in pixels: x to the right, y down from the top edge; pixel
/// (x, y) covers [x, x + 1) x [y, y + 1). Angles are in degrees from +x, turning
/// clockwise on the picture (towards +y). Edges are anti-aliased from the exact distance
/// to the shape (coverage of a pixel = how far its centre lies inside, clamped to 0..1);
/// a brush's blur widens that edge into a soft shadow or glow.
class PixelPainter {
 public:
  /// How a brush's colour is laid over what is already there.
  enum class Blend {
    /// Source-over: the usual painting on top.
    Over,
    /// Source-atop: paints only where the picture already has alpha, keeping that alpha
    /// (patterns, shading and faces clipped to a body).
    Atop,
    /// Removes alpha where the shape covers (by the brush colour's alpha).
    Erase,
  };

  /// One colour of a gradient, at a place from 0 (start) to 1 (end).
  struct Stop {
    /// Place along the gradient, 0 to 1.
    float at = 0;
    /// Colour there.
    Color color;
  };

  /// What a shape is filled with, and how: a colour or gradient, edge softness, blend and opacity.
  struct Brush {
    /// The kind of fill.
    enum class Kind { Solid, Linear, Radial, Custom };
    /// The kind of fill.
    Kind kind = Kind::Solid;
    /// Gradient colours in increasing `at` (Solid uses the first).
    std::vector<Stop> stops{{0, Color::White()}};
    /// Linear: where the gradient starts; radial: its centre.
    Vec2 from;
    /// Linear: where the gradient ends.
    Vec2 to{1, 0};
    /// Radial: the distance from the centre at which the last stop is reached.
    float radius = 1;
    /// Custom: the colour at a pixel centre.
    std::function<Color(Vec2)> custom;
    /// Edge softness in pixels; 0 or 1 is a crisp anti-aliased edge, more is a soft shadow or glow.
    float blur = 0;
    /// How the colour is laid on.
    Blend blend = Blend::Over;
    /// Multiplies the coverage (0 to 1).
    float opacity = 1;

    /// One colour.
    static Brush Solid(Color color);
    /// A linear gradient from `a` at `from` to `b` at `to`.
    static Brush Linear(Vec2 from, Color a, Vec2 to, Color b);
    /// A linear gradient through several stops.
    static Brush Linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
    /// A radial gradient from `inner` at `centre` to `outer` at `radius`.
    static Brush Radial(Vec2 centre, float radius, Color inner, Color outer);
    /// A radial gradient through several stops.
    static Brush Radial(Vec2 centre, float radius, std::vector<Stop> stops);
    /// A colour computed per pixel centre.
    static Brush Custom(std::function<Color(Vec2)> colorAt);

    /// This brush with a soft edge of `pixels`.
    Brush Blurred(float pixels) const;
    /// This brush with another blend.
    Brush With(Blend mode) const;
    /// This brush at an opacity.
    Brush Faded(float factor) const;
    /// The colour the brush gives at a pixel centre (before coverage).
    Color At(Vec2 p) const;
  };

  /// Paints into `sprite`; makes its pixel buffer (clear) when it has none.
  explicit PixelPainter(Sprite& sprite);

  /// Width of the picture in pixels.
  int width() const { return sprite_.width; }
  /// Height of the picture in pixels.
  int height() const { return sprite_.height; }

  /// Sets every pixel to `color` (no blending).
  void Clear(Color color = Color::Clear());
  /// Covers the whole picture with the brush.
  void Fill(const Brush& brush);
  /// A filled circle.
  void FillCircle(Vec2 centre, float radius, const Brush& brush);
  /// A filled ellipse with half-axes `radii`, turned by `rotationDegrees`.
  void FillEllipse(Vec2 centre, Vec2 radii, float rotationDegrees, const Brush& brush);
  /// A ring: the band of `thickness` centred on the circle of `radius`.
  void StrokeRing(Vec2 centre, float radius, float thickness, const Brush& brush);
  /// A thick arc with round ends, from `fromDegrees` clockwise to `toDegrees`.
  void StrokeArc(Vec2 centre, float radius, float fromDegrees, float toDegrees, float thickness,
                 const Brush& brush);
  /// A rectangle from `min` to `max` with rounded corners (radius clamped to half the shorter side).
  void FillRoundedRect(Vec2 min, Vec2 max, float cornerRadius, const Brush& brush);
  /// A filled polygon (any shape, even-odd inside); fewer than three points draw nothing.
  void FillPolygon(const std::vector<Vec2>& points, const Brush& brush);
  /// A thick line with round caps.
  void DrawLine(Vec2 a, Vec2 b, float thickness, const Brush& brush);
  /// Thick connected lines with round joins and caps.
  void DrawPolyline(const std::vector<Vec2>& points, float thickness, const Brush& brush);
  /// Any shape given by its signed distance in pixels (negative inside), drawn within
  /// the box from `min` to `max`.
  void FillShape(Vec2 min, Vec2 max, const std::function<float(Vec2)>& distance, const Brush& brush);

  /// The corners of a star with `points` tips, the first tip at `rotationDegrees`.
  static std::vector<Vec2> StarPoints(Vec2 centre, float outerRadius, float innerRadius, int points,
                                      float rotationDegrees = -90);
  /// `source` laid over `destination` (source-over of straight-alpha colours).
  static Color Over(Color source, Color destination);

 private:
  Sprite& sprite_;
};

}  // namespace mt
