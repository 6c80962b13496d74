#pragma once

#include "core/Color.h"

namespace mergetide {

/// Colour helpers for the game's painted art.
class ArtColors {
 public:
  /// A colour from a 0xRRGGBB number, with an alpha.
  static mt::Color Hex(unsigned rgb, float alpha = 1);
  /// The colour mixed towards white by `amount` (0 to 1), alpha kept.
  static mt::Color Lighter(mt::Color color, float amount);
  /// The colour mixed towards black by `amount` (0 to 1), alpha kept.
  static mt::Color Darker(mt::Color color, float amount);
  /// The colour with another alpha.
  static mt::Color WithAlpha(mt::Color color, float alpha);
  /// A colour from hue (turns, any value, wrapped), saturation and value (0 to 1).
  static mt::Color Hsv(float hue, float saturation, float value, float alpha = 1);
  /// The ink of faces and outlines: a soft dark plum, not black.
  static mt::Color Ink();
};

}  // namespace mergetide
