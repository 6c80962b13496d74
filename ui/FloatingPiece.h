#pragma once

#include "core/Component.h"

namespace mt {
class Water2D;
}

namespace mergetide {

/// A piece that drops into the title's water and bobs at its surface: it falls from where
/// it was placed after `dropDelay`, splashes in, then rides the rippling surface with a slow
/// bob and sway of its own. No physics: it only looks like it floats.
class FloatingPiece : public mt::Component {
 public:
  /// The water it floats on (editor).
  mt::Water2D* water = nullptr;
  /// Seconds after the scene starts before it falls.
  float dropDelay = 1.0f;
  /// How far its middle rides below the surface, in world units.
  float sink = 0.2f;
  /// Height of its own bob, in world units.
  float bobHeight = 0.08f;
  /// Seconds per bob.
  float bobPeriod = 2.4f;
  /// Largest sway either side, in degrees.
  float swayDegrees = 7.0f;
  /// Where in its bob it starts (0 to 1).
  float phase = 0;

  void Start() override;
  void Update() override;

 private:
  enum class Stage { Waiting, Falling, Floating };

  float FloatHeight(double t) const;

  Stage stage_ = Stage::Waiting;
  double startedAt_ = 0;
  float speed_ = 0;  // vertical, world units per second
};

}  // namespace mergetide
