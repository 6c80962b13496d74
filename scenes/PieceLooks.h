#pragma once

#include <memory>
#include <vector>

namespace mt {
class Animator;
struct Sprite;
}  // namespace mt

namespace mergetide {

/// How pieces look at each level: their diameter in world units (the piece's scale) and
/// their sprite, and the animation states keyed by "Level" that put them on a piece.
class PieceLooks {
 public:
  /// Diameter of a piece of `level` (0 to 10, or 999), in world units.
  static float Diameter(int level);
  /// The sprite of `level` (0 to 10, or 999).
  static std::shared_ptr<mt::Sprite> SpriteOf(int level);
  /// The preview's sprites: levels 0 to 10, then the special piece.
  static std::vector<std::shared_ptr<mt::Sprite>> PreviewSprites();
  /// Adds the "Level" parameter and one state per level (size, sprite and a small pop).
  static void AddLevelStates(mt::Animator& animator);
};

}  // namespace mergetide
