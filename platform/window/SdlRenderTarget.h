#pragma once

// Private to platform/window: the window's render target on an SDL_Renderer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "render/RenderTarget.h"
#include "render/SpriteStamp.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace mt {

/// Draws with an SDL_Renderer (the GPU where there is one): sprites as textured quads,
/// each sprite's texture made once and kept while the sprite lives with the same pixels.
class SdlRenderTarget : public RenderTarget {
 public:
  /// Draws with `renderer` (not owned; it must outlive this target).
  explicit SdlRenderTarget(SDL_Renderer* renderer);
  SdlRenderTarget(const SdlRenderTarget&) = delete;
  SdlRenderTarget& operator=(const SdlRenderTarget&) = delete;
  ~SdlRenderTarget() override;

  Vec2 size() const override;
  void Clear(Color color) override;
  void DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                 Color tint) override;
  void FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color color) override;
  void FillDot(Vec2 center, float radius, Color color) override;
  void Present() override;

  /// How many sprite textures were made so far.
  std::size_t texturesMade() const { return texturesMade_; }

 private:
  struct Entry {
    SpriteStamp stamp;
    SDL_Texture* texture = nullptr;
  };

  SDL_Texture* TextureOf(const std::shared_ptr<const Sprite>& sprite);
  SDL_Texture* DotTexture();
  void DropDeadTextures();

  SDL_Renderer* renderer_;
  std::unordered_map<const Sprite*, Entry> textures_;
  SDL_Texture* dot_ = nullptr;
  std::size_t texturesMade_ = 0;
  int width_ = 1;
  int height_ = 1;
};

}  // namespace mt
