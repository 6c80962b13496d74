#pragma once

// The software target as it drew before its fast paths, kept for the tests only: every
// pixel through the general path (float sampling and blending, per-pixel edge coverage).
// The tests hold the target's pictures to this one's within a stated tolerance.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "render/RenderTarget.h"

namespace mt::testing {

/// The old software target: the same drawing calls, drawn the slow and plain way.
class ReferenceRenderTarget : public RenderTarget {
 public:
  /// A picture of that size in pixels.
  ReferenceRenderTarget(int width, int height);
  ~ReferenceRenderTarget() override;

  Vec2 size() const override;
  void Clear(Color color) override;
  void DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                 Color tint) override;
  void FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color color) override;
  void FillDot(Vec2 center, float radius, Color color) override;

  /// The pixels, RGBA8 premultiplied, rows from the top.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  /// A sprite prepared for drawing.
  struct Texture;

 private:
  struct TextureCache;

  const Texture* TextureOf(const std::shared_ptr<const Sprite>& sprite);
  void FillParallelogram(Vec2 origin, Vec2 axisX, Vec2 axisY, Color tint);
  template <class Visit>
  void ForEachCoveredPixel(Vec2 origin, Vec2 axisX, Vec2 axisY, Visit&& visit);

  int width_ = 1;
  int height_ = 1;
  std::vector<std::uint8_t> pixels_;
  std::unique_ptr<TextureCache> textures_;
};

}  // namespace mt::testing
