/*
 * Makes colours by plain arithmetic, with no shared state, so these functions can also run while
 * other files' constants are being initialised.
 */
#include "scenes/art/ArtColors.h"

#include <cmath>

namespace mergetide {

mt::Color ArtColors::Hex(unsigned rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, alpha};
}

mt::Color ArtColors::Lighter(mt::Color color, float amount) {
  mt::Color white{1, 1, 1, color.a};
  return mt::Color::Lerp(color, white, amount);
}

mt::Color ArtColors::Darker(mt::Color color, float amount) {
  mt::Color black{0, 0, 0, color.a};
  return mt::Color::Lerp(color, black, amount);
}

mt::Color ArtColors::WithAlpha(mt::Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

mt::Color ArtColors::Hsv(float hue, float saturation, float value, float alpha) {
  // Subtracting the floor also wraps negative hues: -0.25 becomes 0.75, giving h = 4.5.
  float h = (hue - std::floor(hue)) * 6.0f;
  // Each channel starts at `value` and dips by up to value * saturation; hue 0 at full strength
  // gives dips 0, 1, 1, which is pure red.
  auto channel = [&](float n) {
    float k = std::fmod(n + h, 6.0f);
    return value - value * saturation * std::fmax(0.0f, std::fmin(std::fmin(k, 4.0f - k), 1.0f));
  };
  return {channel(5), channel(3), channel(1), alpha};
}

mt::Color ArtColors::Ink() { return Hex(0x3b2640); }

}  // namespace mergetide
