#pragma once

#include "core/Component.h"

namespace mt {
class SpriteRenderer;
}

namespace mergetide {

class Dongle;
class GameManager;

/// A faint guide from the handed-out piece straight down to where it would first touch
/// something (the floor or a piece in play), with a ghost of the piece there.
class AimGuide : public mt::Component {
 public:
  /// The controller whose handed-out piece is aimed (editor).
  GameManager* manager = nullptr;
  /// The line: a sprite one unit long with its pivot at the top, stretched down (editor).
  mt::SpriteRenderer* line = nullptr;
  /// The ghost at the landing place: a sprite one unit across (editor).
  mt::SpriteRenderer* ghost = nullptr;
  /// The height of the floor's upper face (editor).
  float floorTop = -7.0f;

  /// The height the centre of a piece of diameter `size` falling straight down from `from`
  /// at `x` would have when it first touches the floor or a simulated piece of the pool.
  float LandingHeight(float x, float from, float size, const Dongle* falling) const;

  void LateUpdate() override;
};

}  // namespace mergetide
