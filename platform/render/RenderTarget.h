#pragma once

#include <memory>
#include <span>

#include "core/Color.h"
#include "core/Vec2.h"
#include "render/Sprite.h"

namespace mt {

/// Something the game's frame is drawn into: a window or an offscreen picture. Coordinates
/// are the target's pixels with the origin at the bottom-left corner and y up.
class RenderTarget {
 public:
  virtual ~RenderTarget() = default;

  /// The size in pixels.
  virtual Vec2 size() const = 0;
  /// Fills every pixel with `color` (called at the start of each frame).
  virtual void Clear(Color color) = 0;
  /// Draws `sprite` stretched over the parallelogram origin, origin + axisX, origin + axisY
  /// (the sprite's bottom-left, bottom-right and top-left corners), its pixels multiplied by
  /// `tint`. A sprite without pixels (or none) is a solid rectangle of the tint colour.
  virtual void DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                         Color tint) = 0;
  /// Fills below a curve (points left to right): each column from the curve down by
  /// `thickness` pixels, never below `bottomY`.
  virtual void FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color color) = 0;
  /// A soft round dot: full colour in the middle, fading out towards `radius`.
  virtual void FillDot(Vec2 center, float radius, Color color) = 0;
  /// Shows what was drawn since Clear (a window presents it; an offscreen target keeps it).
  virtual void Present() {}
};

}  // namespace mt
