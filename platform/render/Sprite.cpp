/*
 * Builds sprites and reads and writes their RGBA bytes. Create corrects bad sizes and scales and
 * leaves the buffer empty; CreateLazy attaches a painting to such a sprite. The pixel methods test
 * hasPixels first, and that call runs Paint, so a pending painting lands before a byte is touched.
 * A plain sprite needs a full-size buffer, such as AllocatePixels makes, before SetPixel has an
 * effect.
 */
#include "render/Sprite.h"

#include <algorithm>
#include <cmath>

#include "core/Log.h"
#include "render/SpritePainting.h"

namespace mt {
namespace {

// Rounds to nearest after clamping: 0.5 gives 127.5, stored as 128, and 1.2 gives 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::string name, int width, int height, float pixelsPerUnit, Vec2 pivot) {
  if (width < 0 || height < 0) {
    Log::Warning("Sprite '" + name + "' was given a negative size; it was taken as 0");
    width = std::max(width, 0);
    height = std::max(height, 0);
  }
  // Written as a negated test so that NaN is replaced too.
  if (!(pixelsPerUnit > 0)) {
    Log::Warning("Sprite '" + name + "' needs positive pixels per unit; 100 was used");
    pixelsPerUnit = 100;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->width = width;
  sprite->height = height;
  sprite->pixelsPerUnit = pixelsPerUnit;
  sprite->pivot = pivot;
  return sprite;
}

std::shared_ptr<Sprite> Sprite::CreateLazy(std::string name, int width, int height, float pixelsPerUnit, Vec2 pivot,
                                           std::function<std::shared_ptr<Sprite>()> make) {
  auto sprite = Create(std::move(name), width, height, pixelsPerUnit, pivot);
  sprite->painting = std::make_shared<SpritePainting>(std::move(make));
  return sprite;
}

const Sprite& Sprite::Paint() const {
  // The painting finishes the sprite's making: it is no change to what the sprite is, so
  // it may happen through a const sprite (every sprite is made non-const, by Create).
  if (painting && !painting->done()) painting->PaintInto(const_cast<Sprite&>(*this));
  return *this;
}

bool Sprite::paintPending() const { return painting && !painting->done(); }

Vec2 Sprite::worldSize() const {
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return size() / ppu;
}

bool Sprite::hasPixels() const {
  Paint();
  // The cast comes first so the product is computed in size_t and not in int, where a large
  // picture could overflow.
  return width > 0 && height > 0 && pixels.size() == static_cast<std::size_t>(width) * height * 4;
}

void Sprite::AllocatePixels(Color fill) {
  // hasPixels paints a lazy sprite here, so finished art of the right size is kept and not covered
  // by the fill.
  if (hasPixels() || width <= 0 || height <= 0) return;
  // Convert the colour once, then repeat its four bytes.
  const std::uint8_t rgba[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  pixels.resize(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < pixels.size(); i += 4) std::copy(rgba, rgba + 4, pixels.begin() + static_cast<std::ptrdiff_t>(i));
}

void Sprite::SetPixel(int x, int y, Color color) {
  if (!hasPixels() || x < 0 || y < 0 || x >= width || y >= height) return;
  // Four bytes a pixel, row by row: with width 4, x 2 and y 1 start at (4 + 2) * 4 = 24.
  std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  pixels[i] = ToByte(color.r);
  pixels[i + 1] = ToByte(color.g);
  pixels[i + 2] = ToByte(color.b);
  pixels[i + 3] = ToByte(color.a);
}

Color Sprite::GetPixel(int x, int y) const {
  if (!hasPixels() || x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  return Color::FromRgb8(pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]);
}

}  // namespace mt
