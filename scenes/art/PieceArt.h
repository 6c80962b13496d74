#pragma once

#include <memory>
#include <vector>

namespace mt {
struct Sprite;
}

namespace mergetide {

/// The pieces' looks: round, cute sea bubbles, one colour, face and marking per level,
/// painted by code at first use and shared. Each sprite is 128 x 128 pixels at 128
/// pixels a unit (one unit wide: the piece's scale is its diameter), clear outside the disc.
class PieceArt {
 public:
  /// Width and height of a piece sprite in pixels (also its pixels per unit).
  static constexpr int size = 128;

  /// The look of `level` (0 to 10, or 999; any other level gets the special look), made once.
  static std::shared_ptr<mt::Sprite> Of(int level);
  /// All twelve looks, made once: levels 0 to 10, then the special piece.
  static const std::vector<std::shared_ptr<mt::Sprite>>& All();
  /// Paints a fresh sprite of `level`'s look (not cached).
  static std::shared_ptr<mt::Sprite> Make(int level);
  /// The face of `level`'s look alone, where it sits on the piece, clear elsewhere; made once.
  static std::shared_ptr<mt::Sprite> FaceOf(int level);
  /// Paints a fresh face-only sprite of `level` (not cached).
  static std::shared_ptr<mt::Sprite> MakeFace(int level);
};

}  // namespace mergetide
