#pragma once

#include <cstddef>
#include <memory>

#include "core/Color.h"
#include "core/Vec2.h"
#include "render/Sprite.h"

namespace mt {

/// One drawing call kept by a DrawList: what RenderTarget's call of that kind was given.
struct DrawCommand {
  /// Which call it is.
  enum class Kind { Clear, Image, Curve, Dot };
  /// The call.
  Kind kind = Kind::Clear;
  /// The picture of an image (null: a solid rectangle).
  std::shared_ptr<const Sprite> sprite;
  /// The picture's pixel buffer when the call was made, and its size in bytes.
  const void* pixelsSeen = nullptr;
  /// The size of that buffer in bytes.
  std::size_t bytesSeen = 0;
  /// An image's corner, or a dot's centre.
  Vec2 origin;
  /// An image's edge along its x.
  Vec2 axisX;
  /// An image's edge along its y.
  Vec2 axisY;
  /// The tint or the colour.
  Color color;
  /// A curve's depth below itself, or a dot's radius.
  float size = 0;
  /// A curve's lowest y.
  float bottomY = 0;
  /// Where a curve's points start in the list's points, and how many there are.
  std::size_t firstPoint = 0;
  /// How many points the curve has.
  std::size_t pointCount = 0;
};

}  // namespace mt
