#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/PixelRect.h"
#include "render/RenderTarget.h"

namespace mt {

/// An offscreen picture in memory (RGBA8), drawn by the CPU: alpha blending, bilinear
/// sampling from mipmapped copies of the sprites and anti-aliased edges. The same drawing
/// gives the same bytes, so headless screenshots repeat exactly.
class SoftwareRenderTarget : public RenderTarget {
 public:
  /// A picture of that size in pixels (a size below 1 is taken as 1).
  SoftwareRenderTarget(int width, int height);
  ~SoftwareRenderTarget() override;

  /// Changes the size; the picture is cleared to black.
  void Resize(int width, int height);
  /// Width in pixels.
  int width() const { return width_; }
  /// Height in pixels.
  int height() const { return height_; }

  Vec2 size() const override;
  void Clear(Color color) override;
  void DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                 Color tint) override;
  void FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color color) override;
  void FillDot(Vec2 center, float radius, Color color) override;

  /// Draws (and clears) only the pixels of `area` from now on; the rest stay as they are.
  /// Each pixel drawn comes out as it would without the clip.
  void SetClip(const PixelRect& area);
  /// Draws everywhere again.
  void ClearClip();
  /// The pixels drawn into.
  const PixelRect& clip() const { return clip_; }

  /// The pixels, RGBA8 premultiplied by alpha, rows from the top row down (what a PNG
  /// stores; the same as plain RGBA where the picture is opaque, as after an opaque Clear).
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  /// The colour of a pixel, x from the left and y from the bottom (clear outside).
  Color PixelAt(int x, int y) const;
  /// How many sprite textures were made so far (each sprite once, while it lives unchanged).
  std::size_t texturesMade() const { return texturesMade_; }
  /// How many sprite textures are cached now.
  std::size_t texturesCached() const;

  /// A sprite prepared for drawing (its definition is private to the target).
  struct Texture;

 private:
  struct TextureCache;

  Texture* TextureOf(const std::shared_ptr<const Sprite>& sprite);
  void DropDeadTextures();
  PixelRect Clipped(const PixelRect& box) const;
  void FillParallelogram(Vec2 origin, Vec2 axisX, Vec2 axisY, Color tint);
  // Visits the pixels the parallelogram covers: `edge` each partly covered one, `inside` each
  // row's run of wholly covered ones.
  template <class Edge, class Inside>
  void ForEachCoveredPixel(Vec2 origin, Vec2 axisX, Vec2 axisY, Edge&& edge, Inside&& inside);

  int width_ = 1;
  int height_ = 1;
  PixelRect clip_;
  std::vector<std::uint8_t> pixels_;
  std::unique_ptr<TextureCache> textures_;
  std::size_t texturesMade_ = 0;
};

}  // namespace mt
