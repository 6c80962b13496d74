#pragma once

#include <memory>

namespace mt {
struct Sprite;
}

namespace mergetide {

/// The play field's looks, painted once and shared: the sky-and-sea backdrop, the sandy
/// floor, the glass walls and the dashed end line. Sizes are in the world units the
/// Main scene lays them out in.
class ContainerArt {
 public:
  /// The height of the backdrop's sea horizon (its row 900), in units from its centre.
  static constexpr float backgroundHorizonY = 1.0f;
  /// The backdrop: 9 x 20 units (900 x 2000 pixels at 100 a unit), a soft sky over a
  /// sunlit sea with clouds, light rays, weed and sand.
  static std::shared_ptr<mt::Sprite> Background();
  /// The floor: 9.4 x 1 units, a sandy ledge with pebbles and shells (the backdrop shows
  /// the same ledge at the floor's place).
  static std::shared_ptr<mt::Sprite> Floor();
  /// A wall: 1 x 15 units of glass, its inner face (the side towards the water) on the
  /// right; show it mirrored for the right-hand wall.
  static std::shared_ptr<mt::Sprite> Wall();
  /// The end line: 8.4 x 0.08 units of white dashes (tinted by its renderer).
  static std::shared_ptr<mt::Sprite> EndLine();

  /// Paints a fresh backdrop (not cached).
  static std::shared_ptr<mt::Sprite> MakeBackground();
  /// Paints a fresh floor (not cached).
  static std::shared_ptr<mt::Sprite> MakeFloor();
  /// Paints a fresh wall (not cached).
  static std::shared_ptr<mt::Sprite> MakeWall();
  /// Paints a fresh end line (not cached).
  static std::shared_ptr<mt::Sprite> MakeEndLine();
};

}  // namespace mergetide
