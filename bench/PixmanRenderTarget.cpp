/*
 * Draws sprites, curve bands and dots by turning each call into pixman composites onto one image
 * that shares its memory with pixels_. Callers give positions with y up from the bottom, and each
 * drawing method flips them to pixman's y down before anything is rasterized. Sprites pass through
 * TextureOf, which keeps premultiplied mipmap levels per sprite until the stamp stops matching or
 * Clear finds it expired. The cached images and the dot mask are shared between draws, so their
 * transform is set anew before each composite that samples them.
 */
#include "PixmanRenderTarget.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>

#include "render/SoftDot.h"

namespace bench {
namespace {

// Side of the square dot mask in texels. It must stay a multiple of 4, because the a8 rows are
// packed into 32-bit words and pixman wants row strides in whole words.
constexpr int kDotPixels = 64;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Colours are clamped, multiplied by alpha and widened to 16 bits per channel, as pixman expects
// them premultiplied. Red at half alpha, (1, 0, 0, 0.5), gives {0, 0, 32768, 32768}: the red lands
// in pixman's blue field.
pixman_color_t PremultipliedColor(mt::Color c) {
  const float a = Clamp01(c.a);
  auto channel = [](float v) { return static_cast<std::uint16_t>(std::lround(Clamp01(v) * 65535)); };
  // Our pictures keep R, G, B, A in memory; they are handed to pixman as its a8r8g8b8 (B, G, R, A in
  // memory), the order its fastest paths take, so a colour's red and blue trade places.
  return {channel(c.b * a), channel(c.g * a), channel(c.r * a), channel(a)};
}

// Converts to pixman's 16.16 fixed point, so 1.5 becomes 98304. Coordinates have to stay within
// about 32768 of zero to fit.
pixman_fixed_t Fixed(float v) { return pixman_double_to_fixed(static_cast<double>(v)); }

pixman_point_fixed_t Point(mt::Vec2 p) { return {Fixed(p.x), Fixed(p.y)}; }

// The same premultiplied copy and 2 x 2 averaged levels the software target draws from.
std::vector<std::vector<std::uint32_t>> Levels(const mt::Sprite& sprite, std::vector<std::pair<int, int>>& sizes) {
  std::vector<std::vector<std::uint32_t>> levels;
  std::vector<std::uint8_t> base(sprite.pixels.size());
  for (std::size_t i = 0; i + 3 < sprite.pixels.size(); i += 4) {
    unsigned a = sprite.pixels[i + 3];
    // Adding 127 before dividing by 255 rounds to nearest: a channel of 200 under alpha 128
    // becomes 25727 / 255 = 100. Averaging premultiplied values later keeps the colour of
    // transparent texels from bleeding into the edges.
    for (int c = 0; c < 3; ++c) base[i + c] = static_cast<std::uint8_t>((sprite.pixels[i + c] * a + 127) / 255);
    base[i + 3] = static_cast<std::uint8_t>(a);
  }
  int w = sprite.width, h = sprite.height;
  std::vector<std::uint8_t> level = std::move(base);
  // Stores the current level, then halves it until it is 1 x 1, which is stored too. Sizes round
  // up, so a width of 5 goes 5, 3, 2, 1.
  for (;;) {
    std::vector<std::uint32_t> words(static_cast<std::size_t>(w) * h);
    std::copy(level.begin(), level.end(), reinterpret_cast<std::uint8_t*>(words.data()));
    levels.push_back(std::move(words));
    sizes.emplace_back(w, h);
    if (w <= 1 && h <= 1) break;
    const int nw = std::max(1, (w + 1) / 2), nh = std::max(1, (h + 1) / 2);
    std::vector<std::uint8_t> next(static_cast<std::size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
      // The second row is held inside the picture, so an odd last row is averaged with itself.
      // With h = 5 and y = 2, both y0 and y1 are 4; columns do the same below.
      int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
      for (int x = 0; x < nw; ++x) {
        int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int tx, int ty) { return level[(static_cast<std::size_t>(ty) * w + tx) * 4 + c]; };
          unsigned sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
          next[(static_cast<std::size_t>(y) * nw + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
        }
      }
    }
    level = std::move(next);
    w = nw, h = nh;
  }
  return levels;
}

}  // namespace

// Sizes below 1 become 1. pixels_ is sized from the clamped members, which relies on width_ and
// height_ being declared before it.
PixmanRenderTarget::PixmanRenderTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(static_cast<std::size_t>(width_) * height_) {
  // pixman draws straight into pixels_ and does not copy or own it, so the vector must never be
  // resized while image_ lives.
  image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4);
  dotPixels_.resize(kDotPixels * kDotPixels / 4);
  auto* alpha = reinterpret_cast<std::uint8_t*>(dotPixels_.data());
  const float half = kDotPixels / 2.0f;
  for (int y = 0; y < kDotPixels; ++y) {
    for (int x = 0; x < kDotPixels; ++x) {
      float dx = x + 0.5f - half, dy = y + 0.5f - half;
      // Distance is taken from the texel's centre and divided by the half side, so it is near 0 in
      // the middle, about 1 at the middle of each side and beyond 1 in the corners. The added 0.5
      // rounds to the nearest byte.
      alpha[y * kDotPixels + x] = static_cast<std::uint8_t>(mt::SoftDotAlpha(std::sqrt(dx * dx + dy * dy) / half) * 255 + 0.5f);
    }
  }
  dot_ = pixman_image_create_bits(PIXMAN_a8, kDotPixels, kDotPixels, dotPixels_.data(), kDotPixels);
  pixman_image_set_filter(dot_, PIXMAN_FILTER_BILINEAR, nullptr, 0);
}

// The images only borrow their pixel memory, so they are released here in the body, before the
// vectors they point into are destroyed as members.
PixmanRenderTarget::~PixmanRenderTarget() {
  for (auto& [sprite, texture] : textures_) {
    for (pixman_image* image : texture.images) pixman_image_unref(image);
  }
  pixman_image_unref(dot_);
  pixman_image_unref(image_);
}

mt::Vec2 PixmanRenderTarget::size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }

void PixmanRenderTarget::Clear(mt::Color color) {
  // The background is always opaque, whatever alpha was passed in.
  color.a = 1;
  pixman_color_t c = PremultipliedColor(color);
  pixman_rectangle16_t all{0, 0, static_cast<std::uint16_t>(width_), static_cast<std::uint16_t>(height_)};
  pixman_image_fill_rectangles(PIXMAN_OP_SRC, image_, &c, 1, &all);
  // Clearing also drops cached textures whose sprite is gone, releasing their images before erase
  // frees the levels. Taking the iterator erase returns keeps the walk valid.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.stamp.expired()) {
      for (pixman_image* image : it->second.images) pixman_image_unref(image);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Returns the cached levels of a sprite, building them on first use or when the stamp no longer
// matches. The key is only an address, which a later sprite may reuse, so the stamp has to agree
// as well. The reference stays good until that entry is erased.
const PixmanRenderTarget::Texture& PixmanRenderTarget::TextureOf(const std::shared_ptr<const mt::Sprite>& sprite) {
  auto found = textures_.find(sprite.get());
  if (found != textures_.end() && found->second.stamp.Matches(*sprite)) return found->second;
  if (found != textures_.end()) {
    for (pixman_image* image : found->second.images) pixman_image_unref(image);
    textures_.erase(found);
  }
  Texture& texture = textures_[sprite.get()];
  texture.stamp = mt::SpriteStamp(sprite);
  std::vector<std::pair<int, int>> sizes;
  texture.levels = Levels(*sprite, sizes);
  // The images point into texture.levels, so all levels are in place before the first image is
  // made, and the vectors must not change afterwards.
  for (std::size_t i = 0; i < texture.levels.size(); ++i) {
    pixman_image* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, sizes[i].first, sizes[i].second,
                                                   texture.levels[i].data(), sizes[i].first * 4);
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Repeats the border texels outward; otherwise bilinear sampling at the rim would mix in
    // transparent black and fade the picture's edges.
    pixman_image_set_repeat(image, PIXMAN_REPEAT_PAD);
    texture.images.push_back(image);
  }
  return texture;
}

// Expects corners in threes, already in y-down pixels; a leftover one or two are ignored. All
// triangles go into one a8 mask before a single blend, so a translucent colour isn't blended
// separately for each triangle.
void PixmanRenderTarget::FillTriangles(const std::vector<mt::Vec2>& corners, mt::Color color) {
  std::vector<pixman_triangle_t> triangles;
  for (std::size_t i = 0; i + 2 < corners.size(); i += 3) {
    triangles.push_back({Point(corners[i]), Point(corners[i + 1]), Point(corners[i + 2])});
  }
  if (triangles.empty()) return;
  pixman_color_t c = PremultipliedColor(color);
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  pixman_composite_triangles(PIXMAN_OP_OVER, solid, image_, PIXMAN_a8, 0, 0, 0, 0,
                             static_cast<int>(triangles.size()), triangles.data());
  pixman_image_unref(solid);
}

void PixmanRenderTarget::DrawImage(const std::shared_ptr<const mt::Sprite>& sprite, mt::Vec2 origin, mt::Vec2 axisX,
                                   mt::Vec2 axisY, mt::Color tint) {
  if (tint.a <= 0) return;
  const float h = static_cast<float>(height_);
  // Corners in pixman's pixels (y down).
  const mt::Vec2 o{origin.x, h - origin.y}, x{axisX.x, -axisX.y}, y{axisY.x, -axisY.y};
  const float det = x.x * y.y - x.y * y.x;
  const float lenX = axisX.Length(), lenY = axisY.Length();
  // Axes that are too short or nearly parallel cover no area, and det and both lengths are
  // divisors further down.
  if (std::fabs(det) < 1e-6f || lenX < 1e-6f || lenY < 1e-6f) return;
  // Upright means axisX runs along the rows and axisY along the columns, mirrored or not. Such
  // pictures are drawn as whole-pixel rectangles, while turned ones need triangles.
  const bool upright = std::fabs(x.y) < 1e-4f && std::fabs(y.x) < 1e-4f;
  const mt::Vec2 far = o + x + y;
  // Min and max of the opposite corners handle mirrored axes. Edges are rounded, then cut to the
  // target: 10.4 to 20.6 fills columns 10 up to, but not including, 21.
  const int x0 = std::max(0, static_cast<int>(std::lround(std::min(o.x, far.x))));
  const int x1 = std::min(width_, static_cast<int>(std::lround(std::max(o.x, far.x))));
  const int y0 = std::max(0, static_cast<int>(std::lround(std::min(o.y, far.y))));
  const int y1 = std::min(height_, static_cast<int>(std::lround(std::max(o.y, far.y))));
  const std::vector<mt::Vec2> corners = {o, o + x, far, o, far, o + y};

  if (!sprite || !sprite->hasPixels()) {
    if (!upright) {
      FillTriangles(corners, tint);
      return;
    }
    if (x1 <= x0 || y1 <= y0) return;
    pixman_color_t c = PremultipliedColor(tint);
    pixman_image_t* solid = pixman_image_create_solid_fill(&c);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, image_, 0, 0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    pixman_image_unref(solid);
    return;
  }

  const Texture& texture = TextureOf(sprite);
  std::size_t level = 0;
  // The more strongly shrunk axis chooses the level. A 256-texel side drawn 50 pixels long starts
  // at 5.12 texels per pixel and halves twice to 1.28, so level 2 is used.
  float texelsPerPixel = std::max(sprite->width / lenX, sprite->height / lenY);
  while (level + 1 < texture.images.size() && texelsPerPixel >= 2) texelsPerPixel /= 2, ++level;
  pixman_image_t* source = texture.images[level];
  const double tw = pixman_image_get_width(source), th = pixman_image_get_height(source);

  // Target pixel -> texel: u along axisX, v along axisY, texels from the top-left.
  const double ux = y.y / det, uy = -y.x / det, vx = -x.y / det, vy = x.x / det;
  // The inverse of the axes gives u and v for a pixel; v grows upward while texel rows run down,
  // hence th minus th * v. For a 32 x 32 sprite at origin (0, 0), axes 32 long and a target 100
  // high, the row offset is 32 - 100 = -68, so row 68 reads texel row 0 and row 100 reads 32.
  pixman_f_transform_t f{};
  f.m[0][0] = tw * ux, f.m[0][1] = tw * uy, f.m[0][2] = -tw * (ux * o.x + uy * o.y);
  f.m[1][0] = -th * vx, f.m[1][1] = -th * vy, f.m[1][2] = th + th * (vx * o.x + vy * o.y);
  f.m[2][2] = 1;
  pixman_transform_t transform;
  pixman_transform_from_pixman_f_transform(&transform, &f);
  // The transform replaces the one left on this cached image by the previous draw.
  pixman_image_set_transform(source, &transform);

  const bool white = tint.r >= 1 && tint.g >= 1 && tint.b >= 1;
  if (!upright) {
    if (white && tint.a >= 1) {
      std::vector<pixman_triangle_t> triangles;
      for (std::size_t i = 0; i < corners.size(); i += 3) {
        triangles.push_back({Point(corners[i]), Point(corners[i + 1]), Point(corners[i + 2])});
      }
      // Zero offsets make source coordinates equal target pixels, which is what the transform
      // takes. The 2 is the pair of triangles that form the parallelogram.
      pixman_composite_triangles(PIXMAN_OP_OVER, source, image_, PIXMAN_a8, 0, 0, 0, 0, 2, triangles.data());
    } else {
      FillTriangles(corners, tint);  // rare in the game: a tinted turned picture is drawn as its tint
    }
    return;
  }
  if (x1 <= x0 || y1 <= y0) return;
  if (white) {
    // The picture, faded by the tint's alpha.
    pixman_color_t fade{0, 0, 0, static_cast<std::uint16_t>(std::lround(Clamp01(tint.a) * 65535))};
    // Full alpha needs no mask. Otherwise a solid mask scales every source pixel, and only its
    // alpha matters.
    pixman_image_t* mask = tint.a >= 1 ? nullptr : pixman_image_create_solid_fill(&fade);
    // The source offset equals the destination offset, so the transform receives true target
    // coordinates even when the rectangle was cut at the target's border.
    pixman_image_composite32(PIXMAN_OP_OVER, source, mask, image_, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    if (mask) pixman_image_unref(mask);
  } else {
    // The tint through the picture's alpha (text, and the game's white-based UI art).
    pixman_color_t c = PremultipliedColor(tint);
    pixman_image_t* solid = pixman_image_create_solid_fill(&c);
    pixman_image_composite32(PIXMAN_OP_OVER, solid, source, image_, 0, 0, x0, y0, x0, y0, x1 - x0, y1 - y0);
    pixman_image_unref(solid);
  }
}

void PixmanRenderTarget::FillBelowCurve(std::span<const mt::Vec2> curve, float thickness, float bottomY,
                                        mt::Color color) {
  // Written as a negated comparison so that a NaN thickness is rejected too.
  if (curve.size() < 2 || !(thickness > 0) || color.a <= 0) return;
  const float h = static_cast<float>(height_);
  // Where every column reaches from the bottom up to a whole row below the curve's lowest
  // point, a plain rectangle; triangles for the rest (pixman rasterizes them into a mask).
  float lowestTop = 1e30f, highestBottom = -1e30f;
  for (mt::Vec2 p : curve) {
    lowestTop = std::min(lowestTop, p.y);
    highestBottom = std::max(highestBottom, std::max(bottomY, p.y - thickness));
  }
  float split = std::floor(lowestTop);
  // The rectangle is used only if the band reaches bottomY at every point and at least some height
  // lies below the split. With a lowest point at 10.7 and bottomY 0, the split is 10: the
  // rectangle fills 0 to 10 and triangles fill from there up to the curve.
  const bool block = highestBottom <= bottomY && split > bottomY;
  if (block) {
    // The sides come from the first and last points, so the curve has to run from left to right.
    const int x0 = std::max(0, static_cast<int>(std::lround(curve.front().x)));
    const int x1 = std::min(width_, static_cast<int>(std::lround(curve.back().x)));
    const int y0 = std::max(0, static_cast<int>(h - split));
    const int y1 = std::min(height_, static_cast<int>(std::lround(h - bottomY)));
    if (x1 > x0 && y1 > y0) {
      pixman_color_t c = PremultipliedColor(color);
      pixman_image_t* solid = pixman_image_create_solid_fill(&c);
      pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, image_, 0, 0, 0, 0, x0, y0, x1 - x0, y1 - y0);
      pixman_image_unref(solid);
    }
  }
  std::vector<mt::Vec2> corners;
  for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
    const mt::Vec2 a = curve[i], b = curve[i + 1];
    // The lower edge is the split when the rectangle has filled the rest, so the two parts meet on
    // a whole row without overlapping. Otherwise it lies thickness below the curve, but no lower
    // than bottomY.
    const float lowA = block ? split : std::max(bottomY, a.y - thickness);
    const float lowB = block ? split : std::max(bottomY, b.y - thickness);
    const mt::Vec2 top0{a.x, h - a.y}, top1{b.x, h - b.y}, low0{a.x, h - lowA}, low1{b.x, h - lowB};
    // Each segment becomes a quad, cut into two triangles along the diagonal from top0 to low1.
    corners.insert(corners.end(), {top0, top1, low1, top0, low1, low0});
  }
  FillTriangles(corners, color);
}

void PixmanRenderTarget::FillDot(mt::Vec2 center, float radius, mt::Color color) {
  if (!(radius > 0)) return;
  // A dot smaller than one pixel in radius is drawn at radius 1 with its alpha reduced by the
  // ratio of the areas: radius 0.5 keeps a quarter of the alpha.
  const float drawn = std::max(radius, 1.0f);
  color.a *= (radius / drawn) * (radius / drawn);
  if (color.a <= 0) return;
  const float cx = center.x, cy = static_cast<float>(height_) - center.y;
  const int x0 = std::max(0, static_cast<int>(std::floor(cx - drawn)));
  const int x1 = std::min(width_, static_cast<int>(std::ceil(cx + drawn)));
  const int y0 = std::max(0, static_cast<int>(std::floor(cy - drawn)));
  const int y1 = std::min(height_, static_cast<int>(std::ceil(cy + drawn)));
  if (x1 <= x0 || y1 <= y0) return;
  // Stretches the mask over the dot's square: at radius 8 each pixel steps 64 / 16 = 4 texels, and
  // the square's left edge, cx - drawn, maps to texel 0.
  const double scale = kDotPixels / (2.0 * drawn);
  pixman_f_transform_t f{};
  f.m[0][0] = scale, f.m[0][2] = -scale * (cx - drawn);
  f.m[1][1] = scale, f.m[1][2] = -scale * (cy - drawn);
  f.m[2][2] = 1;
  pixman_transform_t transform;
  pixman_transform_from_pixman_f_transform(&transform, &f);
  pixman_image_set_transform(dot_, &transform);
  pixman_color_t c = PremultipliedColor(color);
  pixman_image_t* solid = pixman_image_create_solid_fill(&c);
  // The colour is the source and the dot its mask; the mask offset repeats the destination so that
  // the transform sees target coordinates.
  pixman_image_composite32(PIXMAN_OP_OVER, solid, dot_, image_, 0, 0, x0, y0, x0, y0, x1 - x0, y1 - y0);
  pixman_image_unref(solid);
}

}  // namespace bench
