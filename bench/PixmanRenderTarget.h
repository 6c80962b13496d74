#pragma once

// The benchmarks' reference rasterizer: the same drawing calls as the software target,
// carried out by pixman (bilinear sampling, anti-aliased triangles, its own SIMD paths).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/RenderTarget.h"
#include "render/SpriteStamp.h"

union pixman_image;

namespace bench {

/// A picture of premultiplied RGBA8 (as the software target's) drawn by pixman: sprites
/// through a transform with bilinear filtering from the same mipmap level the software
/// target picks, solid shapes as anti-aliased triangles, dots as a soft mask.
class PixmanRenderTarget : public mt::RenderTarget {
 public:
  /// A picture of that size in pixels.
  PixmanRenderTarget(int width, int height);
  PixmanRenderTarget(const PixmanRenderTarget&) = delete;
  PixmanRenderTarget& operator=(const PixmanRenderTarget&) = delete;
  ~PixmanRenderTarget() override;

  mt::Vec2 size() const override;
  void Clear(mt::Color color) override;
  void DrawImage(const std::shared_ptr<const mt::Sprite>& sprite, mt::Vec2 origin, mt::Vec2 axisX, mt::Vec2 axisY,
                 mt::Color tint) override;
  void FillBelowCurve(std::span<const mt::Vec2> curve, float thickness, float bottomY, mt::Color color) override;
  void FillDot(mt::Vec2 center, float radius, mt::Color color) override;

  /// The pixels, rows from the top, RGBA8 premultiplied.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  struct Texture {
    mt::SpriteStamp stamp;
    std::vector<std::vector<std::uint32_t>> levels;
    std::vector<pixman_image*> images;
  };

  const Texture& TextureOf(const std::shared_ptr<const mt::Sprite>& sprite);
  void FillTriangles(const std::vector<mt::Vec2>& corners, mt::Color color);

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
  pixman_image* image_ = nullptr;
  pixman_image* dot_ = nullptr;
  std::vector<std::uint32_t> dotPixels_;
  std::unordered_map<const mt::Sprite*, Texture> textures_;
};

}  // namespace bench
