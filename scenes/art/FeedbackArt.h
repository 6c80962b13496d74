#pragma once

#include <memory>

namespace mt {
struct Sprite;
}

namespace mergetide {

/// The looks of the play feedback, painted once and shared: the danger ring's frames, the
/// aim guide and its landing ghost, the hint hand and the celebration's spark.
class FeedbackArt {
 public:
  /// Frames of the danger ring, from empty (0) to full (ringFrames).
  static constexpr int ringFrames = 48;
  /// The ring's diameter over the piece's (the ring sits just outside the piece).
  static constexpr float ringScale = 1.3f;

  /// The danger ring with `filled` of ringFrames of its arc lit (clamped), one unit across
  /// times ringScale, so a piece's scale fits it round the piece.
  static std::shared_ptr<mt::Sprite> DangerRing(int filled);
  /// A soft vertical line one unit long and 0.1 units wide, pivot at its top.
  static std::shared_ptr<mt::Sprite> GuideLine();
  /// A faint dashed circle one unit across: where the held piece would land.
  static std::shared_ptr<mt::Sprite> LandingGhost();
  /// A pointing hand, 1.1 x 1.3 units, pivot at the fingertip.
  static std::shared_ptr<mt::Sprite> Hand();
  /// A small four-pointed spark, 48 x 48 pixels.
  static std::shared_ptr<mt::Sprite> Spark();

  /// Paints a fresh ring frame (not cached).
  static std::shared_ptr<mt::Sprite> MakeDangerRing(int filled);
  /// Paints a fresh hand (not cached).
  static std::shared_ptr<mt::Sprite> MakeHand();
};

}  // namespace mergetide
