#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Vec2.h"

namespace mt {

/// A picture that images and sprite renderers show, shared by pointer. Plain data: a
/// size in pixels, how many pixels make one world unit, a pivot (0..1 of the size,
/// from the bottom-left) and, for art made by code, RGBA8 pixels.
struct Sprite {
  /// The sprite's name (for logs and lookups).
  std::string name;
  /// Width in pixels.
  int width = 0;
  /// Height in pixels.
  int height = 0;
  /// Pixels per world unit.
  float pixelsPerUnit = 100;
  /// The point the sprite is placed by, as a fraction of its size from the bottom-left.
  Vec2 pivot{0.5f, 0.5f};
  /// RGBA8 pixels, rows from the top row down, width * height * 4 bytes; empty when none.
  std::vector<std::uint8_t> pixels;

  /// A sprite of that size with no pixels; a negative size is taken as 0 with a warning.
  static std::shared_ptr<Sprite> Create(std::string name, int width, int height, float pixelsPerUnit = 100,
                                        Vec2 pivot = {0.5f, 0.5f});

  /// Size in pixels.
  Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  /// Size in world units (pixels / pixelsPerUnit).
  Vec2 worldSize() const;
  /// True when the pixel buffer holds exactly width * height pixels.
  bool hasPixels() const;
  /// Makes the pixel buffer (filled with `fill`) if there is none of the right size.
  void AllocatePixels(Color fill = Color::Clear());
  /// Sets one pixel (x from the left, y from the top); outside the sprite it does nothing.
  void SetPixel(int x, int y, Color color);
  /// One pixel (x from the left, y from the top); clear outside the sprite or without pixels.
  Color GetPixel(int x, int y) const;
};

}  // namespace mt
