#pragma once

#include <memory>

namespace mt {
struct Sprite;
}

namespace mergetide {

/// The transition cover's two halves, painted once and shared: together a sea-blue curtain
/// that deepens towards the bottom, with a breaking wave where the halves meet. Each half is
/// stretched over its rectangle, so its looks run across it without fine detail.
class CoverArt {
 public:
  /// The upper half: light sea blue at the top deepening to the middle.
  static std::shared_ptr<mt::Sprite> TopHalf();
  /// The lower half: the wave's white crest along its top, deep blue below.
  static std::shared_ptr<mt::Sprite> BottomHalf();

  /// Paints a fresh half (not cached).
  static std::shared_ptr<mt::Sprite> MakeHalf(bool top);
};

}  // namespace mergetide
