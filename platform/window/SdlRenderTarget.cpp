/*
 * Turns the engine's draw calls into SDL geometry, flipping y because the engine counts it up from
 * the bottom and SDL down from the top. Clear opens a frame: it reads the output size again, which
 * the draw calls then use for the flip, and frees the textures of sprites that are gone. Sprite
 * textures are cached by address and checked against a stamp before reuse, while dots share one
 * texture made at the first need.
 */
#include "window/SdlRenderTarget.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Log.h"
#include "render/SoftDot.h"

namespace mt {
namespace {

constexpr int kDotTexturePixels = 64;

// Clamps before scaling, as a value outside 0 to 1 would not fit a byte, and rounds to nearest:
// 0.5 gives 127.5, then 128.
SDL_Color ToSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace

SdlRenderTarget::SdlRenderTarget(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

// Has to run while the renderer still exists, because destroying an SDL renderer frees its
// textures as well.
SdlRenderTarget::~SdlRenderTarget() {
  for (auto& [sprite, entry] : textures_) SDL_DestroyTexture(entry.texture);
  if (dot_) SDL_DestroyTexture(dot_);
}

Vec2 SdlRenderTarget::size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

void SdlRenderTarget::Clear(Color color) {
  SDL_GetRendererOutputSize(renderer_, &width_, &height_);
  SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  // The clear is opaque whatever alpha the colour carries.
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  DropDeadTextures();
}

void SdlRenderTarget::Present() { SDL_RenderPresent(renderer_); }

// Covers sprites that are never drawn again; TextureOf checks only the entry of the sprite it is
// given.
void SdlRenderTarget::DropDeadTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.stamp.expired()) {
      SDL_DestroyTexture(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* SdlRenderTarget::TextureOf(const std::shared_ptr<const Sprite>& sprite) {
  auto found = textures_.find(sprite.get());
  if (found != textures_.end()) {
    Entry& e = found->second;
    // The address alone proves nothing, since a new sprite may be allocated where a dead one was;
    // on a mismatch the old texture is destroyed and made anew below.
    if (e.stamp.Matches(*sprite)) return e.texture;
    SDL_DestroyTexture(e.texture);
    textures_.erase(found);
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, sprite->width,
                                           sprite->height);
  if (!texture) {
    Log::Warning("window: cannot make a texture for sprite '" + sprite->name + "': " + SDL_GetError());
    // Nothing is cached on failure, so the next draw tries again; this one goes on without a
    // texture, as a plain tinted quad.
    return nullptr;
  }
  // Rows are packed at 4 bytes a pixel: a sprite 10 pixels wide has rows of 40 bytes.
  SDL_UpdateTexture(texture, nullptr, sprite->pixels.data(), sprite->width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  ++texturesMade_;
  textures_[sprite.get()] = Entry{SpriteStamp(sprite), texture};
  return texture;
}

SDL_Texture* SdlRenderTarget::DotTexture() {
  if (dot_) return dot_;
  // Every channel starts at 255 and only alpha is rewritten below, so the dot is white and takes
  // its colour from the vertices.
  std::vector<Uint8> pixels(kDotTexturePixels * kDotTexturePixels * 4, 255);
  const float half = kDotTexturePixels / 2.0f;
  for (int y = 0; y < kDotTexturePixels; ++y) {
    for (int x = 0; x < kDotTexturePixels; ++x) {
      // Measures from the pixel's centre: column 0 lies at -31.5 and column 63 at 31.5, which
      // keeps the dot symmetric.
      float dx = x + 0.5f - half, dy = y + 0.5f - half;
      pixels[(y * kDotTexturePixels + x) * 4 + 3] =
          static_cast<Uint8>(SoftDotAlpha(std::sqrt(dx * dx + dy * dy) / half) * 255 + 0.5f);
    }
  }
  dot_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kDotTexturePixels,
                           kDotTexturePixels);
  if (!dot_) return nullptr;
  SDL_UpdateTexture(dot_, nullptr, pixels.data(), kDotTexturePixels * 4);
  SDL_SetTextureBlendMode(dot_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(dot_, SDL_ScaleModeLinear);
  return dot_;
}

void SdlRenderTarget::DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX, Vec2 axisY,
                                Color tint) {
  // A null sprite or one without pixels leaves the texture null, and the quad is filled with the
  // tint alone.
  SDL_Texture* texture = sprite && sprite->hasPixels() ? TextureOf(sprite) : nullptr;
  SDL_Color color = ToSdl(tint);
  if (color.a == 0) return;
  const float h = static_cast<float>(height_);
  auto vertex = [&](Vec2 p, float u, float v) {
    // On a target 600 high, a point at y 100 lands at 500.
    return SDL_Vertex{SDL_FPoint{p.x, h - p.y}, color, SDL_FPoint{u, v}};
  };
  // Texture coordinates run from the top-left; the quad's origin is the sprite's bottom-left.
  SDL_Vertex vertices[4] = {vertex(origin, 0, 1), vertex(origin + axisX, 1, 1),
                            vertex(origin + axisX + axisY, 1, 0), vertex(origin + axisY, 0, 0)};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, texture, vertices, 4, indices, 6);
}

void SdlRenderTarget::FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color tint) {
  // Written as a negated comparison so that a NaN thickness is turned away too.
  if (curve.size() < 2 || !(thickness > 0)) return;
  SDL_Color color = ToSdl(tint);
  if (color.a == 0) return;
  const float h = static_cast<float>(height_);
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  vertices.reserve(curve.size() * 2);
  indices.reserve((curve.size() - 1) * 6);
  // A strip: each curve point and the point below it.
  for (Vec2 p : curve) {
    // The strip stops at bottomY: a point at 50 with thickness 30 and a bottom of 40 reaches down
    // to 40, not 20.
    float low = std::max(bottomY, p.y - thickness);
    vertices.push_back({SDL_FPoint{p.x, h - p.y}, color, SDL_FPoint{0, 0}});
    vertices.push_back({SDL_FPoint{p.x, h - low}, color, SDL_FPoint{0, 0}});
  }
  for (int i = 0; i + 1 < static_cast<int>(curve.size()); ++i) {
    // Vertices alternate curve point and lower point, so segment 1 uses 2 to 5, as triangles 2, 4,
    // 5 and 2, 5, 3.
    int top = 2 * i, below = top + 1, nextTop = top + 2, nextBelow = top + 3;
    indices.insert(indices.end(), {top, nextTop, nextBelow, top, nextBelow, below});
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void SdlRenderTarget::FillDot(Vec2 center, float radius, Color tint) {
  if (!(radius > 0)) return;
  // A dot smaller than one pixel in radius is drawn at radius 1 and faded by the ratio of the
  // areas: radius 0.5 keeps a quarter of its alpha.
  const float drawn = std::max(radius, 1.0f);
  tint.a *= (radius / drawn) * (radius / drawn);
  SDL_Texture* dot = DotTexture();
  if (!dot) return;
  SDL_Color color = ToSdl(tint);
  if (color.a == 0) return;
  const float h = static_cast<float>(height_);
  SDL_Vertex vertices[4] = {{SDL_FPoint{center.x - drawn, h - center.y + drawn}, color, SDL_FPoint{0, 1}},
                            {SDL_FPoint{center.x + drawn, h - center.y + drawn}, color, SDL_FPoint{1, 1}},
                            {SDL_FPoint{center.x + drawn, h - center.y - drawn}, color, SDL_FPoint{1, 0}},
                            {SDL_FPoint{center.x - drawn, h - center.y - drawn}, color, SDL_FPoint{0, 0}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, dot, vertices, 4, indices, 6);
}

}  // namespace mt
