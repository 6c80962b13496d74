#pragma once

#include "core/Color.h"
#include "core/Vec2.h"

namespace mt {
class PixelPainter;
}

namespace mergetide {

/// The markings on the pieces' bodies, painted onto (and clipped to) a body already there.
class PiecePatterns {
 public:
  /// Kinds of markings.
  enum class Kind { Freckles, Spots, Waves, Stars, Buoy, Bubbles, Stripes, Polka, Hearts, Scales, Sunburst, Sparkles };

  /// Paints the markings of `kind` in `tone` on the disc at `centre` with `radius`.
  static void Paint(mt::PixelPainter& painter, mt::Vec2 centre, float radius, Kind kind, mt::Color tone);
};

}  // namespace mergetide
