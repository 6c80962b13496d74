#pragma once

#include "core/Component.h"
#include "core/Vec2.h"

namespace mt {
class RectTransform;
}

namespace mergetide {

/// Keeps the title's characters where they peek over the logo, whatever the screen's shape:
/// it moves its object (their parent) so that the point `designPoint` of its children's space
/// lands on the logo's top edge, `across` of the way from its left end. On a tablet or in a
/// landscape window the logo stands wider in the world than on the phone it was drawn for,
/// and characters placed in world units alone would hide behind it.
class PeekOverLogo : public mt::Component {
 public:
  /// The logo (editor).
  mt::RectTransform* logo = nullptr;
  /// Where on the logo's top edge they stand, from its left end (0) to its right end (1).
  float across = 0.79f;
  /// The point of the children's space that meets the logo's top edge there.
  mt::Vec2 designPoint;
  /// How far above the logo's top edge that point stands, in world units.
  float rise = 0.28f;

  void LateUpdate() override;
};

}  // namespace mergetide
