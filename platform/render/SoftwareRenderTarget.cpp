#include "render/SoftwareRenderTarget.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unordered_map>

#include "render/SoftDot.h"
#include "render/SpriteStamp.h"

namespace mt {

// A sprite's pixels premultiplied by alpha, with a chain of half-size copies for drawing
// small, each made when first drawn from.
struct SoftwareRenderTarget::Texture {
  struct Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> texels;  // RGBA8 premultiplied, rows top first
    bool opaque = false;               // every texel's alpha is 255
  };
  std::vector<Level> levels;
  std::size_t levelCount = 1;  // how many the chain has down to 1 x 1, made or not
};

// Textures by sprite, remade when the sprite is gone or its pixel buffer was replaced.
struct SoftwareRenderTarget::TextureCache {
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

SoftwareRenderTarget::Texture MakeTexture(const Sprite& sprite) {
  SoftwareRenderTarget::Texture texture;
  auto& base = texture.levels.emplace_back();
  base.width = sprite.width;
  base.height = sprite.height;
  base.texels.resize(sprite.pixels.size());
  base.opaque = true;
  for (std::size_t i = 0; i + 3 < sprite.pixels.size(); i += 4) {
    const unsigned a = sprite.pixels[i + 3];
    base.opaque = base.opaque && a == 255;
    if (a == 255) {
      std::memcpy(base.texels.data() + i, sprite.pixels.data() + i, 4);
    } else if (a != 0) {
      for (int c = 0; c < 3; ++c) base.texels[i + c] = static_cast<std::uint8_t>((sprite.pixels[i + c] * a + 127) / 255);
      base.texels[i + 3] = static_cast<std::uint8_t>(a);
    }
  }
  for (int w = base.width, h = base.height; w > 1 || h > 1; w = std::max(1, (w + 1) / 2), h = std::max(1, (h + 1) / 2)) {
    ++texture.levelCount;
  }
  return texture;
}

// The level `index` of the chain, made now from the one above it if need be: each further
// level averages 2 x 2 texels of the one before (clamped at odd edges).
const SoftwareRenderTarget::Texture::Level& LevelOf(SoftwareRenderTarget::Texture& texture, std::size_t index) {
  while (texture.levels.size() <= index) {
    const auto& from = texture.levels.back();
    SoftwareRenderTarget::Texture::Level next;
    next.width = std::max(1, (from.width + 1) / 2);
    next.height = std::max(1, (from.height + 1) / 2);
    next.opaque = from.opaque;  // averages of opaque texels are opaque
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
  return texture.levels[index];
}

// Bilinear sample at (u, v) (0..1 from the bottom-left), edges clamped; premultiplied 0..1.
// Weights are 8-bit fixed point, and truncation stands in for floor (coordinates are >= -0.5).
void Sample(const SoftwareRenderTarget::Texture::Level& level, float u, float v, float out[4]) {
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

// The bilinear sums of a sample, per component: texels times weights that add up to
// 65536, so a sum is the component in 1/65536ths of a byte (at most 255 * 65536).
struct TexelSums {
  std::uint32_t c[4];
};

// A tint in 16-bit fixed point (65536 is 1), premultiplied, for whole pixels.
struct FixedTint {
  std::uint32_t factor[4];
  bool identity;  // opaque white: the texels as they are

  explicit FixedTint(const float premultiplied[4]) {
    identity = true;
    for (int c = 0; c < 4; ++c) {
      factor[c] = static_cast<std::uint32_t>(premultiplied[c] * 65536 + 0.5f);
      identity = identity && factor[c] == 65536;
    }
  }
};

// Blends sampled sums, tinted, over a pixel wholly inside the picture: the float blend's
// arithmetic in integers (the result rounds the same value, so it differs from the float
// blend only where that value lies within a hundredth of a step from half way).
inline void BlendSums(std::uint8_t* d, TexelSums s, const FixedTint& tint) {
  constexpr std::uint32_t kOpaque = 255u * 65536u;
  if (!tint.identity) {
    for (int c = 0; c < 4; ++c) s.c[c] = ((s.c[c] >> 8) * tint.factor[c]) >> 8;
  }
  const std::uint32_t alpha = s.c[3];
  if (alpha == 0) return;
  if (alpha >= kOpaque) {
    for (int c = 0; c < 4; ++c) d[c] = static_cast<std::uint8_t>(std::min(255u, (s.c[c] + 32768) >> 16));
    return;
  }
  const std::uint32_t keep = (kOpaque - alpha) / 255;  // what is kept of the ground, 65536 = all
  for (int c = 0; c < 4; ++c) {
    d[c] = static_cast<std::uint8_t>(std::min(255u, (s.c[c] + d[c] * keep + 32768) >> 16));
  }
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
  // `count` pixels from `d` on set to the colour's bytes, whatever was there.
  void OpaqueRun(std::uint8_t* d, std::size_t count) const {
    std::uint32_t word;
    std::memcpy(&word, bytes, 4);
    for (std::size_t i = 0; i < count; ++i, d += 4) std::memcpy(d, &word, 4);
  }
  // Every pixel of a row from column `from` to `to`, wholly covered.
  void OverSpan(std::uint8_t* line, int from, int to) const {
    if (opaque) {
      OpaqueRun(line + static_cast<std::size_t>(from) * 4, static_cast<std::size_t>(to - from + 1));
      return;
    }
    // The same arithmetic as Over: with SSE2 four pixels at a time (16-bit products, a
    // saturating add), else the four components side by side in the 16-bit lanes of a word
    // (a product stays below 2^16, so no lane spills into the next).
    std::uint8_t* d = line + static_cast<std::size_t>(from) * 4;
    int col = from;
#if defined(__SSE2__)
    const __m128i k16 = _mm_set1_epi16(static_cast<short>(keep)), round = _mm_set1_epi16(128), zero = _mm_setzero_si128();
    const __m128i color = _mm_set1_epi32(static_cast<int>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) |
                                                           (static_cast<unsigned>(bytes[3]) << 24)));
    for (; col + 3 <= to; col += 4, d += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
      __m128i lo = _mm_unpacklo_epi8(v, zero), hi = _mm_unpackhi_epi8(v, zero);
      lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, k16), round), 8);
      hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, k16), round), 8);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_adds_epu8(_mm_packus_epi16(lo, hi), color));
    }
#endif
    constexpr std::uint64_t kLanes = 0x00ff00ff00ff00ffull, kRound = 0x0080008000800080ull;
    constexpr std::uint64_t kCarry = 0x0100010001000100ull;
    const std::uint64_t lanes = Lanes(bytes), k = keep;
    for (; col <= to; ++col, d += 4) {
      std::uint64_t v = ((((Lanes(d) * k) + kRound) >> 8) & kLanes) + lanes;
      const std::uint64_t over = v & kCarry;  // a lane above 255
      v = (v | (over - (over >> 8))) & kLanes;
      d[0] = static_cast<std::uint8_t>(v), d[1] = static_cast<std::uint8_t>(v >> 16);
      d[2] = static_cast<std::uint8_t>(v >> 32), d[3] = static_cast<std::uint8_t>(v >> 48);
    }
  }
  static std::uint64_t Lanes(const std::uint8_t* p) {
    return p[0] | (std::uint64_t{p[1]} << 16) | (std::uint64_t{p[2]} << 32) | (std::uint64_t{p[3]} << 48);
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

// Draws the wholly covered part of rows of an upright picture: each column's texels and
// weights are the same in every row (kept once worked out), each row blends its two texel
// rows once, and a pixel then weighs two of those blends. The sums are those SampleSums gives.
class UprightImage {
 public:
  UprightImage(const SoftwareRenderTarget::Texture::Level& level, const FixedTint& tint) : level_(level), tint_(tint) {}

  void Row(std::uint8_t* line, int from, int to, float u0, float dudx, float v0) {
    Columns(from, to, u0, dudx);
    const float ty = (1 - Clamp01(v0)) * level_.height + 0.5f;
    const int iy = static_cast<int>(ty);
    const std::uint32_t fy = static_cast<std::uint32_t>((ty - iy) * 256);
    const int y0 = std::clamp(iy - 1, 0, level_.height - 1), y1 = std::clamp(iy, 0, level_.height - 1);
    if (level_.opaque && tint_.identity) {
      OpaqueRow(line, from, to, y0, y1, fy);
      return;
    }
    const Column& first = columns_[static_cast<std::size_t>(from - columnsFrom_)];
    const Column& last = columns_[static_cast<std::size_t>(to - columnsFrom_)];
    const int t0 = std::min({first.x0, first.x1, last.x0, last.x1}), t1 = std::max({first.x0, first.x1, last.x0, last.x1});
    // The row's two texel rows, blended by its weight (at most 255 * 256 a component), kept
    // two components to a 64-bit word so that a pixel's horizontal weighing takes four
    // multiplications (each half stays below 2^25, so the halves never spill into each other).
    const std::size_t w = static_cast<std::size_t>(level_.width);
    const std::uint8_t* r0 = level_.texels.data() + y0 * w * 4;
    const std::uint8_t* r1 = level_.texels.data() + y1 * w * 4;
    for (int t = t0; t <= t1; ++t) {
      const std::uint8_t* a = r0 + t * 4;
      const std::uint8_t* b = r1 + t * 4;
      std::uint64_t v[4];
      for (int c = 0; c < 4; ++c) v[c] = a[c] * (256 - fy) + b[c] * fy;
      blended_[static_cast<std::size_t>(t) * 2] = v[0] | (v[1] << 32);
      blended_[static_cast<std::size_t>(t) * 2 + 1] = v[2] | (v[3] << 32);
    }
    constexpr std::uint64_t kLow = 0xffffffffu;
    constexpr std::uint64_t kRound = (std::uint64_t{32768} << 32) | 32768u;
    const std::uint64_t* texels = blended_.data();
    std::uint8_t* d = line + static_cast<std::size_t>(from) * 4;
    const Column* c = columns_.data() + (from - columnsFrom_);
    for (int col = from; col <= to; ++col, ++c, d += 4) {
      const std::uint64_t w0 = 256 - c->fx, w1 = c->fx;
      const std::uint64_t* a = texels + static_cast<std::size_t>(c->x0) * 2;
      const std::uint64_t* b = texels + static_cast<std::size_t>(c->x1) * 2;
      const std::uint64_t low = a[0] * w0 + b[0] * w1, high = a[1] * w0 + b[1] * w1;
      if (tint_.identity && (high >> 32) >= 255u * 65536u) {
        // Opaque: the sums rounded are the pixel.
        const std::uint64_t l = low + kRound, h = high + kRound;
        d[0] = static_cast<std::uint8_t>((l >> 16) & 255), d[1] = static_cast<std::uint8_t>(l >> 48);
        d[2] = static_cast<std::uint8_t>((h >> 16) & 255), d[3] = static_cast<std::uint8_t>(h >> 48);
        continue;
      }
      const TexelSums sums{{static_cast<std::uint32_t>(low & kLow), static_cast<std::uint32_t>(low >> 32),
                            static_cast<std::uint32_t>(high & kLow), static_cast<std::uint32_t>(high >> 32)}};
      BlendSums(d, sums, tint_);
    }
  }

 private:
  struct Column {
    int x0, x1;
    std::uint32_t fx;
  };

  // An opaque picture untinted: the pixels are the texels weighed, nothing of the ground
  // shows. Each blend is rounded to a byte (so a pixel may differ from the exact weighing by
  // one step): the vertical one into the row, the horizontal one into the pixel, both in
  // 16-bit steps, two pixels at a time with SSE2.
  void OpaqueRow(std::uint8_t* line, int from, int to, int y0, int y1, std::uint32_t fy) {
    const Column& first = columns_[static_cast<std::size_t>(from - columnsFrom_)];
    const Column& last = columns_[static_cast<std::size_t>(to - columnsFrom_)];
    const int t0 = std::min({first.x0, first.x1, last.x0, last.x1}), t1 = std::max({first.x0, first.x1, last.x0, last.x1});
    const std::size_t w = static_cast<std::size_t>(level_.width);
    const std::uint8_t* r0 = level_.texels.data() + y0 * w * 4;
    const std::uint8_t* r1 = level_.texels.data() + y1 * w * 4;
    if (row8_.empty()) row8_.resize(w * 4);
    for (int t = t0 * 4; t < (t1 + 1) * 4; ++t) {
      row8_[static_cast<std::size_t>(t)] = static_cast<std::uint8_t>((r0[t] * (256 - fy) + r1[t] * fy + 128) >> 8);
    }
    const std::uint8_t* texels = row8_.data();
    std::uint8_t* d = line + static_cast<std::size_t>(from) * 4;
    const Column* c = columns_.data() + (from - columnsFrom_);
    int col = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(128);
    auto texel = [&](int x) {
      int word;
      std::memcpy(&word, texels + static_cast<std::size_t>(x) * 4, 4);
      return _mm_cvtsi32_si128(word);
    };
    for (; col + 1 <= to; col += 2, c += 2, d += 8) {
      const __m128i a = _mm_unpacklo_epi8(_mm_unpacklo_epi32(texel(c[0].x0), texel(c[1].x0)), zero);
      const __m128i b = _mm_unpacklo_epi8(_mm_unpacklo_epi32(texel(c[0].x1), texel(c[1].x1)), zero);
      const __m128i wb = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(c[0].fx)), _mm_set1_epi16(static_cast<short>(c[1].fx)));
      const __m128i wa = _mm_sub_epi16(_mm_set1_epi16(256), wb);
      const __m128i sum = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, wa), _mm_mullo_epi16(b, wb)), round);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(_mm_srli_epi16(sum, 8), zero));
    }
#endif
    for (; col <= to; ++col, ++c, d += 4) {
      const std::uint8_t* a = texels + static_cast<std::size_t>(c->x0) * 4;
      const std::uint8_t* b = texels + static_cast<std::size_t>(c->x1) * 4;
      for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>((a[k] * (256 - c->fx) + b[k] * c->fx + 128) >> 8);
    }
  }

  // Works out the columns from `from` to `to` (the same in every row).
  void Columns(int from, int to, float u0, float dudx) {
    if (blended_.empty()) blended_.resize(static_cast<std::size_t>(level_.width) * 2);
    if (columnsFrom_ <= from && to < columnsFrom_ + static_cast<int>(columns_.size())) return;
    const int begin = columns_.empty() ? from : std::min(from, columnsFrom_);
    const int end = columns_.empty() ? to : std::max(to, columnsFrom_ + static_cast<int>(columns_.size()) - 1);
    columns_.resize(static_cast<std::size_t>(end - begin + 1));
    columnsFrom_ = begin;
    for (int col = begin; col <= end; ++col) {
      const float tx = Clamp01(u0 + dudx * col) * level_.width + 0.5f;
      const int ix = static_cast<int>(tx);
      columns_[static_cast<std::size_t>(col - begin)] = {std::clamp(ix - 1, 0, level_.width - 1),
                                                         std::clamp(ix, 0, level_.width - 1),
                                                         static_cast<std::uint32_t>((tx - ix) * 256)};
    }
  }

  const SoftwareRenderTarget::Texture::Level& level_;
  const FixedTint& tint_;
  std::vector<Column> columns_;
  int columnsFrom_ = 0;
  std::vector<std::uint64_t> blended_;
  std::vector<std::uint8_t> row8_;
};

// Walks the texels under a run of wholly covered pixels of a turned picture: the texel
// coordinates (those of Sample, plus one) are linear along the run and step in fixed point.
class TurnedRun {
 public:
  TurnedRun(const SoftwareRenderTarget::Texture::Level& level, float u, float dudx, float v, float dvdx)
      : level_(level),
        x_(ToFixed((static_cast<double>(Clamp01(u)) * level.width + 0.5))),
        y_(ToFixed((1 - static_cast<double>(Clamp01(v))) * level.height + 0.5)),
        dx_(ToFixed(static_cast<double>(dudx) * level.width)),
        dy_(ToFixed(-static_cast<double>(dvdx) * level.height)) {}

  void Step() { x_ += dx_, y_ += dy_; }

  TexelSums Sums() const {
    const int ix = static_cast<int>(x_ >> 32), iy = static_cast<int>(y_ >> 32);
    const std::uint32_t fx = static_cast<std::uint32_t>(x_ >> 24) & 255, fy = static_cast<std::uint32_t>(y_ >> 24) & 255;
    const int x0 = std::clamp(ix - 1, 0, level_.width - 1), x1 = std::clamp(ix, 0, level_.width - 1);
    const int y0 = std::clamp(iy - 1, 0, level_.height - 1), y1 = std::clamp(iy, 0, level_.height - 1);
    const std::uint8_t* t = level_.texels.data();
    const std::size_t w = static_cast<std::size_t>(level_.width);
    const std::uint8_t* p00 = t + (y0 * w + x0) * 4;
    const std::uint8_t* p10 = t + (y0 * w + x1) * 4;
    const std::uint8_t* p01 = t + (y1 * w + x0) * 4;
    const std::uint8_t* p11 = t + (y1 * w + x1) * 4;
    TexelSums sums;
    for (int c = 0; c < 4; ++c) {
      sums.c[c] = (p00[c] * (256 - fx) + p10[c] * fx) * (256 - fy) + (p01[c] * (256 - fx) + p11[c] * fx) * fy;
    }
    return sums;
  }

 private:
  static std::int64_t ToFixed(double v) { return static_cast<std::int64_t>(std::floor(v * 4294967296.0)); }

  const SoftwareRenderTarget::Texture::Level& level_;
  std::int64_t x_, y_, dx_, dy_;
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

SoftwareRenderTarget::SoftwareRenderTarget(int width, int height) : textures_(std::make_unique<TextureCache>()) {
  Resize(width, height);
}

SoftwareRenderTarget::~SoftwareRenderTarget() = default;

void SoftwareRenderTarget::Resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  clip_ = {0, width_ - 1, 0, height_ - 1};
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  const float black[4] = {0, 0, 0, 1};
  SolidColor(black).OpaqueRun(pixels_.data(), pixels_.size() / 4);
}

Vec2 SoftwareRenderTarget::size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

std::size_t SoftwareRenderTarget::texturesCached() const { return textures_->entries.size(); }

void SoftwareRenderTarget::Clear(Color color) {
  float c[4];
  Premultiply(color, c);
  const SolidColor solid(c);
  if (clip_ == PixelRect{0, width_ - 1, 0, height_ - 1}) {
    solid.OpaqueRun(pixels_.data(), pixels_.size() / 4);
  } else {
    for (int row = clip_.row0; row <= clip_.row1; ++row) {
      solid.OpaqueRun(pixels_.data() + (static_cast<std::size_t>(row) * width_ + clip_.col0) * 4,
                      static_cast<std::size_t>(std::max(0, clip_.col1 - clip_.col0 + 1)));
    }
  }
  DropDeadTextures();
}

void SoftwareRenderTarget::SetClip(const PixelRect& area) {
  clip_ = area.Intersection({0, width_ - 1, 0, height_ - 1});
}

void SoftwareRenderTarget::ClearClip() { clip_ = {0, width_ - 1, 0, height_ - 1}; }

PixelRect SoftwareRenderTarget::Clipped(const PixelRect& box) const { return box.Intersection(clip_); }

Color SoftwareRenderTarget::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4;
  float a = pixels_[i + 3] / 255.0f;
  if (a <= 0) return Color::Clear();
  return {pixels_[i] / 255.0f / a, pixels_[i + 1] / 255.0f / a, pixels_[i + 2] / 255.0f / a, a};
}

void SoftwareRenderTarget::DropDeadTextures() {
  std::erase_if(textures_->entries, [](const auto& entry) { return entry.second.stamp.expired(); });
}

SoftwareRenderTarget::Texture* SoftwareRenderTarget::TextureOf(const std::shared_ptr<const Sprite>& sprite) {
  auto& entries = textures_->entries;
  auto found = entries.find(sprite.get());
  if (found != entries.end()) {
    auto& e = found->second;
    if (e.stamp.Matches(*sprite)) return &e.texture;
  }
  TextureCache::Entry entry{SpriteStamp(sprite), MakeTexture(*sprite)};
  ++texturesMade_;
  auto& stored = entries[sprite.get()] = std::move(entry);
  return &stored.texture;
}

namespace {

// The rows and columns a set of points covers, one pixel of margin, clipped to the target.
using PixelBox = PixelRect;

PixelBox BoxOf(std::initializer_list<Vec2> points, int width, int height) {
  float xMin = 1e30f, xMax = -1e30f, yMin = 1e30f, yMax = -1e30f;
  for (Vec2 p : points) {
    xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
    yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
  }
  PixelBox box{};
  if (!std::isfinite(xMin) || !std::isfinite(xMax) || !std::isfinite(yMin) || !std::isfinite(yMax)) return {1, 0, 1, 0};
  // Clamped on both sides before turning into whole numbers (a shape far off the target).
  auto within = [](float v, int most) { return static_cast<int>(std::clamp(v, -1.0f, static_cast<float>(most) + 1)); };
  box.col0 = std::max(0, within(std::floor(xMin) - 1, width));
  box.col1 = std::min(width - 1, within(std::ceil(xMax) + 1, width));
  box.row0 = std::max(0, within(std::floor(height - yMax) - 1, height));
  box.row1 = std::min(height - 1, within(std::ceil(height - yMin) + 1, height));
  return box;
}

}  // namespace

template <class Edge, class Inside>
void SoftwareRenderTarget::ForEachCoveredPixel(Vec2 origin, Vec2 axisX, Vec2 axisY, Edge&& edge, Inside&& inside) {
  // (u, v) are the pixel centre's coordinates in the parallelogram (0..1 inside); the
  // coverage fades over one pixel at the edges, which anti-aliases them.
  const float det = Cross(axisX, axisY);
  const float lenX = axisX.Length(), lenY = axisY.Length();
  const float edgeU = std::fabs(det) / lenY, edgeV = std::fabs(det) / lenX;
  const float marginU = 0.5f / edgeU, marginV = 0.5f / edgeV;
  const float dudx = axisY.y / det, dvdx = -axisX.y / det;
  auto coverAt = [&](float u, float v) {
    return Clamp01(std::min(u, 1 - u) * edgeU + 0.5f) * Clamp01(std::min(v, 1 - v) * edgeV + 0.5f);
  };
  const PixelBox box = Clipped(BoxOf({origin, origin + axisX, origin + axisY, origin + axisX + axisY}, width_, height_));
  for (int row = box.row0; row <= box.row1; ++row) {
    // u and v along the row are linear in the column: walk only where the shape can cover.
    const float dy = (height_ - row - 0.5f) - origin.y;
    const float dx0 = 0.5f - origin.x;
    const float u0 = (dx0 * axisY.y - dy * axisY.x) / det;
    const float v0 = (axisX.x * dy - axisX.y * dx0) / det;
    int col0 = box.col0, col1 = box.col1;
    NarrowSpan(u0, dudx, -marginU, 1 + marginU, col0, col1);
    NarrowSpan(v0, dvdx, -marginV, 1 + marginV, col0, col1);
    if (col0 > col1) continue;
    // The columns wholly covered lie between the edges: found from the same linear functions,
    // then checked with the coverage itself at both ends (it is 1 on one run of columns).
    int in0 = col0, in1 = col1;
    NarrowSpan(u0, dudx, marginU, 1 - marginU, in0, in1);
    NarrowSpan(v0, dvdx, marginV, 1 - marginV, in0, in1);
    auto whole = [&](int col) { return coverAt(u0 + dudx * col, v0 + dvdx * col) >= 1; };
    while (in0 <= in1 && !whole(in0)) ++in0;
    while (in1 >= in0 && !whole(in1)) --in1;
    if (in0 > in1) in0 = col1 + 1, in1 = col1;
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(row) * width_ * 4;
    auto edges = [&](int from, int to) {
      for (int col = from; col <= to; ++col) {
        const float u = u0 + dudx * col, v = v0 + dvdx * col;
        const float cover = coverAt(u, v);
        if (cover > 0) edge(line + col * 4, u, v, cover);
      }
    };
    edges(col0, in0 - 1);
    if (in0 <= in1) inside(line, in0, in1, u0, dudx, v0, dvdx);
    edges(in1 + 1, col1);
  }
}

void SoftwareRenderTarget::DrawImage(const std::shared_ptr<const Sprite>& sprite, Vec2 origin, Vec2 axisX,
                                     Vec2 axisY, Color tint) {
  // A picture without area or colour, or wholly outside the clip, draws nothing: it is not
  // even painted.
  const float det = Cross(axisX, axisY);
  const float lenX = axisX.Length(), lenY = axisY.Length();
  if (std::fabs(det) < 1e-6f || lenX < 1e-6f || lenY < 1e-6f || Clamp01(tint.a) <= 0) return;
  if (Clipped(BoxOf({origin, origin + axisX, origin + axisY, origin + axisX + axisY}, width_, height_)).empty()) return;
  if (!sprite || !sprite->hasPixels()) {
    FillParallelogram(origin, axisX, axisY, tint);
    return;
  }
  Texture* texture = TextureOf(sprite);

  // The level whose texels are about one pixel big.
  std::size_t level = 0;
  float texelsPerPixel = std::max(sprite->width / lenX, sprite->height / lenY);
  while (level + 1 < texture->levelCount && texelsPerPixel >= 2) texelsPerPixel /= 2, ++level;
  const auto& texels = LevelOf(*texture, level);

  float tintPm[4];
  Premultiply(tint, tintPm);
  if (tintPm[3] <= 0) return;
  const FixedTint fixedTint(tintPm);
  // Partly covered pixels at the edges: float sampling and blending.
  auto edge = [&](std::uint8_t* pixel, float u, float v, float cover) {
    float texel[4];
    Sample(texels, Clamp01(u), Clamp01(v), texel);
    if (texel[3] <= 0) return;
    float src[4];
    for (int c = 0; c < 4; ++c) src[c] = texel[c] * tintPm[c] * cover;
    BlendPixel(pixel, src);
  };

  // An upright picture (no turn, no shear) samples each column at the same u in every row
  // and each row at one v: the columns' texels and weights are worked out once, and each row
  // blends its two texel rows once, so a pixel costs two weighted texels and a blend.
  if (axisX.y == 0 && axisY.x == 0) {
    UprightImage upright(texels, fixedTint);
    ForEachCoveredPixel(origin, axisX, axisY, edge,
                        [&](std::uint8_t* line, int from, int to, float u0, float dudx, float v0, float) {
                          upright.Row(line, from, to, u0, dudx, v0);
                        });
    return;
  }
  // A turned picture: inside it the texel coordinates step by the same amount from pixel to
  // pixel, in fixed point with 32 bits of fraction (far finer than the weights' 8).
  ForEachCoveredPixel(origin, axisX, axisY, edge,
                      [&](std::uint8_t* line, int from, int to, float u0, float dudx, float v0, float dvdx) {
                        TurnedRun run(texels, u0 + dudx * from, dudx, v0 + dvdx * from, dvdx);
                        for (int col = from; col <= to; ++col, run.Step()) {
                          BlendSums(line + col * 4, run.Sums(), fixedTint);
                        }
                      });
}

void SoftwareRenderTarget::FillParallelogram(Vec2 origin, Vec2 axisX, Vec2 axisY, Color tint) {
  const float det = Cross(axisX, axisY);
  const float lenX = axisX.Length(), lenY = axisY.Length();
  if (std::fabs(det) < 1e-6f || lenX < 1e-6f || lenY < 1e-6f) return;
  float color[4];
  Premultiply(tint, color);
  if (color[3] <= 0) return;
  const SolidColor solid(color);
  ForEachCoveredPixel(
      origin, axisX, axisY, [&](std::uint8_t* pixel, float, float, float cover) { solid.Over(pixel, cover); },
      [&](std::uint8_t* line, int from, int to, float, float, float, float) { solid.OverSpan(line, from, to); });
}

void SoftwareRenderTarget::FillBelowCurve(std::span<const Vec2> curve, float thickness, float bottomY, Color tint) {
  if (curve.size() < 2 || !(thickness > 0)) return;
  float color[4];
  Premultiply(tint, color);
  if (color[3] <= 0) return;
  const SolidColor solid(color);
  if (!std::isfinite(curve.front().x) || !std::isfinite(curve.back().x)) return;
  const float left = std::clamp(std::floor(curve.front().x), -1.0f, static_cast<float>(width_));
  const float right = std::clamp(std::ceil(curve.back().x), -1.0f, static_cast<float>(width_));
  const int col0 = std::max(clip_.col0, static_cast<int>(left));
  const int col1 = std::min(clip_.col1, static_cast<int>(right));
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

  // The columns under the curve, and the rows whole in all of them (between the lowest top
  // and the highest bottom): those are filled as runs.
  int under0 = col1 + 1, under1 = col0 - 1;
  float wholeTop = 1e30f, wholeBottom = -1e30f;
  for (int col = col0; col <= col1; ++col) {
    const float x = col + 0.5f;
    if (x < curve.front().x || x > curve.back().x) continue;
    under0 = std::min(under0, col), under1 = std::max(under1, col);
    const std::size_t i = static_cast<std::size_t>(col - col0);
    wholeTop = std::min(wholeTop, tops[i]), wholeBottom = std::max(wholeBottom, bottoms[i]);
  }

  // Row by row; rows partly inside a column's span get the covered part of their height.
  const float h = static_cast<float>(height_);
  const int row0 = std::max(clip_.row0, static_cast<int>(std::clamp(std::floor(h - highest), -1.0f, h)));
  const int row1 = std::min(clip_.row1, static_cast<int>(std::clamp(std::ceil(h - lowest), -1.0f, h)));
  for (int row = row0; row <= row1; ++row) {
    const float y0 = static_cast<float>(height_ - row - 1), y1 = y0 + 1;
    std::uint8_t* line = pixels_.data() + static_cast<std::size_t>(row) * width_ * 4;
    if (under0 <= under1 && y1 <= wholeTop && y0 >= wholeBottom) {
      solid.OverSpan(line, under0, under1);
      continue;
    }
    for (int col = col0; col <= col1; ++col) {
      const std::size_t i = static_cast<std::size_t>(col - col0);
      const float cover = Clamp01(std::min(y1, tops[i]) - std::max(y0, bottoms[i]));
      if (cover > 0) solid.Over(line + col * 4, cover);
    }
  }
}

void SoftwareRenderTarget::FillDot(Vec2 center, float radius, Color tint) {
  if (!(radius > 0)) return;
  float color[4];
  Premultiply(tint, color);
  // A dot smaller than a pixel is drawn a little bigger and fainter, so it keeps its weight.
  const float drawn = std::max(radius, 1.0f);
  const float weight = (radius / drawn) * (radius / drawn);
  if (color[3] * weight <= 0) return;
  const PixelBox box = Clipped(BoxOf({center - Vec2{drawn, drawn}, center + Vec2{drawn, drawn}}, width_, height_));
  for (int row = box.row0; row <= box.row1; ++row) {
    const float dy = (height_ - row - 0.5f) - center.y;
    for (int col = box.col0; col <= box.col1; ++col) {
      const float dx = (col + 0.5f) - center.x;
      const float alpha = SoftDotAlpha(std::sqrt(dx * dx + dy * dy) / drawn) * weight;
      if (alpha > 0) BlendScaled(pixels_.data() + (static_cast<std::size_t>(row) * width_ + col) * 4, color, alpha);
    }
  }
}

}  // namespace mt
