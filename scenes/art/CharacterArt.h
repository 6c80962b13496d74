#pragma once

#include <memory>

namespace mt {
struct Sprite;
}

namespace mergetide {

/// The character who watches over the held piece ("girl_sd") and her little one, seen
/// from the front, painted once and shared. Both sprites are at 200 pixels a unit: the
/// girl is 1.6 x 2 units, her child 0.9 x 1.1 units, pivot in the middle.
class CharacterArt {
 public:
  /// The girl: a sailor dress, a brown bob with a starfish clip.
  static std::shared_ptr<mt::Sprite> Girl();
  /// Her child: a little one in a yellow raincoat with a tuft of hair.
  static std::shared_ptr<mt::Sprite> Child();
  /// Paints a fresh girl sprite (not cached).
  static std::shared_ptr<mt::Sprite> MakeGirl();
  /// Paints a fresh child sprite (not cached).
  static std::shared_ptr<mt::Sprite> MakeChild();
};

}  // namespace mergetide
