#pragma once

#include "core/Component.h"

namespace mt {
class SpriteRenderer;
class Water2D;
}  // namespace mt

namespace mergetide {

/// Keeps the title's water reaching down to the sea floor of the backdrop, wherever the
/// backdrop's fitting puts that floor (lower on wider screens, off the screen on tablets),
/// so no band of the backdrop's own paler sea shows between the water and the sand. The
/// water's surface stays where it is.
class WaterToSeaFloor : public mt::Component {
 public:
  /// The backdrop (editor).
  mt::SpriteRenderer* backdrop = nullptr;
  /// The backdrop's sea floor (the top of its sand), in its own units from its pivot (editor).
  float floorLocalY = -7;
  /// World y of the water's surface at rest (editor).
  float surfaceY = 1;

  void LateUpdate() override;
};

}  // namespace mergetide
