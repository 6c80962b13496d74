#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/Vec2.h"

namespace mt {

class SpritePainting;

/// A picture that images and sprite renderers show, shared by pointer. Plain data: a
/// size in pixels, how many pixels make one world unit, a pivot (0..1 of the size,
/// from the bottom-left) and, for art made by code, RGBA8 pixels. A lazy sprite knows its
/// size at once and is painted the first time its pixels are asked for (Paint, hasPixels,
/// GetPixel, drawing), so art that is never shown is never painted.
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
  /// RGBA8 pixels, rows from the top row down, width * height * 4 bytes; empty when none
  /// (and on a lazy sprite until it is painted: read them after Paint or hasPixels).
  std::vector<std::uint8_t> pixels;
  /// The painting a lazy sprite still owes (null for other sprites).
  std::shared_ptr<SpritePainting> painting;

  /// A sprite of that size with no pixels; a negative size is taken as 0 with a warning.
  static std::shared_ptr<Sprite> Create(std::string name, int width, int height, float pixelsPerUnit = 100,
                                        Vec2 pivot = {0.5f, 0.5f});

  /// A lazy sprite of that size whose pixels `make` paints (a sprite of the same size) when
  /// they are first needed, on whichever thread needs them first.
  static std::shared_ptr<Sprite> CreateLazy(std::string name, int width, int height, float pixelsPerUnit, Vec2 pivot,
                                            std::function<std::shared_ptr<Sprite>()> make);
  /// Paints a lazy sprite now, or waits for its painting under way elsewhere; returns the sprite.
  const Sprite& Paint() const;
  /// True while a lazy sprite's painting is still to come; never waits.
  bool paintPending() const;

  /// Size in pixels.
  Vec2 size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
  /// Size in world units (pixels / pixelsPerUnit).
  Vec2 worldSize() const;
  /// True when the pixel buffer holds exactly width * height pixels (a lazy sprite is painted first).
  bool hasPixels() const;
  /// Makes the pixel buffer (filled with `fill`) if there is none of the right size.
  void AllocatePixels(Color fill = Color::Clear());
  /// Sets one pixel (x from the left, y from the top); outside the sprite it does nothing.
  void SetPixel(int x, int y, Color color);
  /// One pixel (x from the left, y from the top); clear outside the sprite or without pixels.
  Color GetPixel(int x, int y) const;
};

}  // namespace mt
