#include "platform/render/ReferenceRenderTarget.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "render/SoftDot.h"
#include "render/SpriteStamp.h"

namespace mt::testing {

// A sprite's pixels premultiplied by alpha, with a chain of half-size copies for drawing small.
struct ReferenceRenderTarget::Texture {
  struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  // RGBA8 premultiplied, rows top first
  };
  std::vector<Level> levels;
};

// Textures by sprite, remade when the sprite is gone or its pixel buffer was replaced.
struct ReferenceRenderTarget::TextureCache {
  struct Entry {
    SpriteStamp stamp;
    Texture texture;
  };
  std::unordered_map<const Sprite*, Entry> entries;
};

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// The tint as premultiplied components 0..1.
void Premultiply(Color c, float out[4]) {
  float a = Clamp01(c.a);
  out[0] = Clamp01(c.r) * a;
  out[1] = Clamp01(c.g) * a;
  out[2] = Clamp01(c.b) * a;
  out[3] = a;
}

ReferenceRenderTarget::Texture MakeTexture(const Sprite& sprite) {
  ReferenceRenderTarget::Texture texture;
  auto& base = texture.levels.emplace_back();
  base.width = sprite.width;
  base.height = sprite.height;
  base.texels.resize(sprite.pixels.size());
  for (std::size_t i = 0; i + 3 < sprite.pixels.size(); i += 4) {
    unsigned a = sprite.pixels[i + 3];
    for (int c = 0; c < 3; ++c) base.texels[i + c] = static_cast<std::uint8_t>((sprite.pixels[i + c] * a + 127) / 255);
    base.texels[i + 3] = static_cast<std::uint8_t>(a);
  }
  // Each further level averages 2 x 2 texels of the one before (clamped at odd edges).
  while (texture.levels.back().width > 1 || texture.levels.back().height > 1) {
    const auto& from = texture.levels.back();
    ReferenceRenderTarget::Texture::Level next;
    next.width = std::max(1, (from.width + 1) / 2);
    next.height = std::max(1, (from.height + 1) / 2);
    next.texels.resize(static_cast<std::size_t>(next.width) * next.height * 4);
    for (int y = 0; y < next.height; ++y) {
      int y0 = std::min(2 * y, from.height - 1), y1 = std::min(2 * y + 1, from.height - 1);
      for (int x = 0; x < next.width; ++x) {
        int x0 = std::min(2 * x, from.width - 1), x1 = std::min(2 * x + 1, from.width - 1);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int tx, int ty) { return from.texels[(static_cast<std::size_t>(ty) * from.width + tx) * 4 + c]; };
          unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          next.texels[(static_cast<std::size_t>(y) * next.width + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    texture.levels.push_back(std::move(next));
  }
  return texture;
}

// Bilinear sample at (u, v) (0..1 from the bottom-left), edges clamped; premultiplied 0..1.
// Weights are 8-bit fixed point, and truncation stands in for floor (coordinates are >= -0.5).
void Sample(const ReferenceRenderTarget::Texture::Level& level, float u, float v, float out[4]) {
  const float tx = u * level.width + 0.5f;  // texel coordinate + 1
  const float ty = (1 - v) * level.height + 0.5f;
  const int ix = static_cast<int>(tx), iy = static_cast<int>(ty);
  const int fx = static_cast<int>((tx - ix) * 256), fy = static_cast<int>((ty - iy) * 256);
  const int x0 = std::clamp(ix - 1, 0, level.width - 1), x1 = std::clamp(ix, 0, level.width - 1);
  const int y0 = std::clamp(iy - 1, 0, level.height - 1), y1 = std::clamp(iy, 0, level.height - 1);
  const std::uint8_t* t = level.texels.data();
  const std::size_t w = static_cast<std::size_t>(level.width);
  const std::uint8_t* p00 = t + (y0 * w + x0) * 4;
  const std::uint8_t* p10 = t + (y0 * w + x1) * 4;
  const std::uint8_t* p01 = t + (y1 * w + x0) * 4;
  const std::uint8_t* p11 = t + (y1 * w + x1) * 4;
  const int w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy), w01 = (256 - fx) * fy, w11 = fx * fy;
  for (int c = 0; c < 4; ++c) {
    out[c] = static_cast<float>(p00[c] * w00 + p10[c] * w10 + p01[c] * w01 + p11[c] * w11) * (1.0f / (255.0f * 65536.0f));
  }
}

// Blends a premultiplied colour (components 0..1) over a pixel.
void BlendPixel(std::uint8_t* d, const float src[4]) {
  float keep = 1 - src[3];
  for (int c = 0; c < 4; ++c) {
    float v = src[c] * 255 + d[c] * keep;
    d[c] = static_cast<std::uint8_t>(std::min(255.0f, v + 0.5f));
  }
}

// Blends a premultiplied colour over a pixel with its strength scaled by `k`.
void BlendScaled(std::uint8_t* d, const float premultiplied[4], float k) {
  float src[4];
  for (int c = 0; c < 4; ++c) src[c] = premultiplied[c] * k;
  BlendPixel(d, src);
}

// A colour ready for blending: premultiplied bytes and what is kept of the ground for
// whole pixels, the components 0..1 for partly covered ones.
struct SolidColor {
  float premultiplied[4];
  std::uint8_t bytes[4];
  unsigned keep;  // 0..256
  bool opaque;

  explicit SolidColor(const float color[4]) {
    std::copy(color, color + 4, premultiplied);
    for (int c = 0; c < 4; ++c) bytes[c] = static_cast<std::uint8_t>(color[c] * 255 + 0.5f);
    keep = 256 - static_cast<unsigned>(color[3] * 256 + 0.5f);
    opaque = bytes[3] == 255;
  }
  void Over(std::uint8_t* d) const {
    if (opaque) {
      std::copy(bytes, bytes + 4, d);
      return;
    }
    for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(std::min(255u, bytes[c] + ((d[c] * keep + 128) >> 8)));
  }
  // A pixel `cover` (0..1) of which the colour covers.
  void Over(std::uint8_t* d, float cover) const {
    if (cover >= 1) {
      Over(d);
    } else {
      BlendScaled(d, premultiplied, cover);
    }
  }
};

// The columns of a row where a linear function a + b * col stays within [low, high].
void NarrowSpan(float a, float b, float low, float high, int& col0, int& col1) {
  if (std::fabs(b) < 1e-9f) {
    if (a < low || a > high) col0 = col1 + 1;
    return;
  }
  float c0 = (low - a) / b, c1 = (high - a) / b;
  if (c0 > c1) std::swap(c0, c1);
  col0 = std::max(col0, static_cast<int>(std::floor(c0)));
  col1 = std::min(col1, static_cast<int>(std::ceil(c1)));
}

}  // namespace

ReferenceRenderTarget::ReferenceRenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), textures_(std::make_unique<TextureCache>()) {
  pixels_.assign(static_cast<std::size_t>(width_) * height_ * 4, 0);
}

ReferenceRenderTarget::~ReferenceRenderTarget() = default;


Vec2 ReferenceRenderTarget::size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }


void ReferenceRenderTarget::Clear(Color color) {
  float c[4];
  Premultiply(color, c);
  const SolidColor solid(c);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(solid.bytes, solid.bytes + 4, pixels_.data() + i);
}



const ReferenceRenderTarget::Texture* ReferenceRenderTarget::TextureOf(const std::shared_ptr<const Sprite>& sprite) {
  auto& entries = textures_->entries;
  auto found = entries.find(sprite.get());
  if (found != entries.end()) {
    const auto& e = found->second;
    if (e.stamp.Matches(*sprite)) return &e.texture;
  }
  TextureCache::Entry entry{SpriteStamp(sprite), MakeTexture(*sprite)};
  auto& stored = entries[sprite.get()] = std::move(entry);
  return &stored.texture;
}

namespace {

// The rows and columns a set of points covers, one pixel of margin, clipped to the target.
struct PixelBox {
  int col0, col1, row0, row1;  // inclusive; empty when col0 > col1 or row0 > row1
};

PixelBox BoxOf(std::initializer_list<Vec2> points, int width, int height) {
  float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
  for (Vec2 p : points) {
    xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
  }
  PixelBox box;
  box.col0 = static_cast<int>(std::max(0.0f, std::floor(xMin) - 1));
  box.col1 = static_cast<int>(std::min(static_cast<float>(width - 1), std::ceil(xMax) + 1));
  box.row0 = static_cast<int>(std::max(0.0f, std::floor(height - yMax) - 1));
  box.row1 = static_cast<int>(std::min(static_cast<float>(height - 1), std::ceil(height - yMin) + 1));
  if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax)) box.col0 = 1, box.col1 = 0;
  return box;
}

}  // namespace

template <class Visit>
void ReferenceRenderTarget::ForEachCoveredPixel(Vec2 origin, Vec2 axisX, Vec2 axisY, Visit&& visit) {
  // (u, v) are the pixel centre's coordinates in the parallelogram (0..1 inside); the
  // coverage fades over one pixel at the edges, which anti-aliases them.
  const float det = Cross(axisX, axisY);
  const float lenX = axisX.Length(), lenY = axisY.Length();
  const float edgeU = std::fabs(det) / lenY, edgeV = std::fabs(det) / lenX;
  const float marginU = 0.5f / edgeU, marginV = 0.5f / edgeV;
  const float dudx = axisY.y / det, dvdx = -axisX.y / det;
  PixelBox box = BoxOf({origin, origin + axisX, origin + axisY, origin + axisX + axisY}, width_, height_);
  for (int row = box.row0; row <= box.row1; ++row) {
    // u and v along the row are linear in the column: walk only where the shape can cover.
    const float dy = (height_ - row - 0.5f) - origin.y;
    const float dx0 = 0.5f - origin.x;
    const float u0 = (dx0 * axisY.y - dy * axisY.x) / det;
    const float v0 = (axisX.x * dy - axisX.y * dx0) / det;
    int col0 = box.col0, col1 = box.col1;
    NarrowSpan(u0, dudx, -marginU, 1 + marginU, col0, col1);
    NarrowSpan(v0, dvdx, -marginV, 1 + marginV, col0, col1);
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(row) * width_ * 4;
    for (int col = col0; col <= col1; ++col) {
      const float u = u0 + dudx * col, v = v0 + dvdx * col;
      const float cover = Clamp01(std::min(u, 1 - u) * edgeU + 0.5f) * Clamp01(std::min(v, 1 - v) * edgeV + 0.5f);
      if (cover > 0) visit(line + col * 4, u, v, cover);
    }
  }
}

void ReferenceRenderTarget::DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX,
                                     Vec2 axisY, Color tint) {
  if (!sprite || !sprite->hasPixels()) {
    FillParallelogram(origin, axisX, axisY, tint);
    return;
  }
  const float det = Cross(axisX, axisY);
  const float lenX = axisX.Length(), lenY = axisY.Length();
  if (std::fabs(det) < 1e-6f || lenX < 1e-6f || lenY < 1e-6f) return;
  const Texture* texture = TextureOf(sprite);

  // The level whose texels are about one pixel big.
  std::size_t level = 0;
  float texelsPerPixel = std::max(sprite->width / lenX, sprite->height / lenY);
  while (level + 1 < texture->levels.size() && texelsPerPixel >= 2) texelsPerPixel /= 2, ++level;
  const auto& texels = texture->levels[level];

  float tintPm[4];
  Premultiply(tint, tintPm);
  if (tintPm[3] <= 0) return;
  ForEachCoveredPixel(origin, axisX, axisY, [&](std::uint8_t* pixel, float u, float v, float cover) {
    float texel[4];
    Sample(texels, Clamp01(u), Clamp01(v), texel);
    if (texel[3] <= 0) return;
    float src[4];
    for (int c = 0; c < 4; ++c) src[c] = texel[c] * tintPm[c] * cover;
    BlendPixel(pixel, src);
  });
}

void ReferenceRenderTarget::FillParallelogram(Vec2 origin, Vec2 axisX, Vec2 axisY, Color tint) {
  const float det = Cross(axisX, axisY);
  const float lenX = axisX.Length(), lenY = axisY.Length();
  if (std::fabs(det) < 1e-6f || lenX < 1e-6f || lenY < 1e-6f) return;
  float color[4];
  Premultiply(tint, color);
  if (color[3] <= 0) return;
  const SolidColor solid(color);
  ForEachCoveredPixel(origin, axisX, axisY,
                      [&](std::uint8_t* pixel, float, float, float cover) { solid.Over(pixel, cover); });
}

void ReferenceRenderTarget::FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color tint) {
  if (curve.size() < 2 || !(thickness > 0)) return;
  float color[4];
  Premultiply(tint, color);
  if (color[3] <= 0) return;
  const SolidColor solid(color);
  const int col0 = std::max(0, static_cast<int>(std::floor(curve.front().x)));
  const int col1 = std::min(width_ - 1, static_cast<int>(std::ceil(curve.back().x)));
  if (col0 > col1) return;

  // The filled span of each column (its centre's height on the curve, down by the thickness).
  std::vector<float> tops(static_cast<std::size_t>(col1 - col0 + 1), 0), bottoms(tops.size(), 0);
  float highest = -1e30f, lowest = 1e30f;
  std::size_t segment = 0;
  for (int col = col0; col <= col1; ++col) {
    const float x = col + 0.5f;
    float& top = tops[static_cast<std::size_t>(col - col0)];
    float& bottom = bottoms[static_cast<std::size_t>(col - col0)];
    if (x < curve.front().x || x > curve.back().x) continue;
    while (segment + 2 < curve.size() && curve[segment + 1].x < x) ++segment;
    const Vec2 a = curve[segment], b = curve[segment + 1];
    const float t = b.x > a.x ? Clamp01((x - a.x) / (b.x - a.x)) : 0;
    top = a.y + (b.y - a.y) * t;
    bottom = std::max(bottomY, top - thickness);
    if (top > bottom) highest = std::max(highest, top), lowest = std::min(lowest, bottom);
  }
  if (highest <= lowest) return;

  // Row by row; rows partly inside a column's span get the covered part of their height.
  const int row0 = std::max(0, static_cast<int>(std::floor(height_ - highest)));
  const int row1 = std::min(height_ - 1, static_cast<int>(std::ceil(height_ - lowest)));
  for (int row = row0; row <= row1; ++row) {
    const float y0 = static_cast<float>(height_ - row - 1), y1 = y0 + 1;
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(row) * width_ * 4;
    for (int col = col0; col <= col1; ++col) {
      const std::size_t i = static_cast<std::size_t>(col - col0);
      const float cover = Clamp01(std::min(y1, tops[i]) - std::max(y0, bottoms[i]));
      if (cover > 0) solid.Over(line + col * 4, cover);
    }
  }
}

void ReferenceRenderTarget::FillDot(Vec2 center, float radius, Color tint) {
  if (!(radius > 0)) return;
  float color[4];
  Premultiply(tint, color);
  // A dot smaller than a pixel is drawn a little bigger and fainter, so it keeps its weight.
  const float drawn = std::max(radius, 1.0f);
  const float weight = (radius / drawn) * (radius / drawn);
  if (color[3] * weight <= 0) return;
  PixelBox box = BoxOf({center - Vec2{drawn, drawn}, center + Vec2{drawn, drawn}}, width_, height_);
  for (int row = box.row0; row <= box.row1; ++row) {
    const float dy = (height_ - row - 0.5f) - center.y;
    for (int col = box.col0; col <= box.col1; ++col) {
      const float dx = (col + 0.5f) - center.x;
      const float alpha = SoftDotAlpha(std::sqrt(dx * dx + dy * dy) / drawn) * weight;
      if (alpha > 0) BlendScaled(pixels_.data() + (static_cast<std::size_t>(row) * width_ + col) * 4, color, alpha);
    }
  }
}

}  // namespace mt::testing
