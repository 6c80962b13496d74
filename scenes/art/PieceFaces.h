#pragma once

#include "core/Color.h"
#include "core/Vec2.h"

namespace mt {
class PixelPainter;
}

namespace mergetide {

/// The faces of the pieces: a pair of eyes, a mouth and rosy cheeks, sized by the piece's radius.
class PieceFaces {
 public:
  /// Kinds of eyes.
  enum class Eyes { Dots, Shiny, Happy, Wink, Sleepy, Surprised, Eager, Stars };
  /// Kinds of mouths.
  enum class Mouth { Smile, Oh, Laugh, Cat, Tongue, Grin, Small, BigSmile };

  /// Paints eyes, cheeks and mouth on the disc at `centre` with `radius`; `body` is the
  /// piece's colour (the cheeks and the mouth's inside are tuned to it).
  static void Paint(mt::PixelPainter& painter, mt::Vec2 centre, float radius, Eyes eyes, Mouth mouth,
                    mt::Color body);

 private:
  static void PaintEye(mt::PixelPainter& painter, mt::Vec2 at, float radius, Eyes eyes, bool left);
  static void PaintMouth(mt::PixelPainter& painter, mt::Vec2 at, float radius, Mouth mouth, mt::Color body);
};

}  // namespace mergetide
