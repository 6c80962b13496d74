#pragma once

#include <memory>
#include <vector>

#include "core/Color.h"
#include "core/Component.h"

namespace mt {
class SpriteRenderer;
struct Sprite;
}  // namespace mt

namespace mergetide {

class GameManager;

/// Makes the end-line danger readable: while a piece counts time in the end-line area the
/// line pulses red (faster as time runs out), and from 2 s on a ring around the piece runs
/// down the 3 s left; the piece keeps its warning tint, with its face drawn clear over it.
/// Looks only, on scaled game time (still while paused).
class DangerDisplay : public mt::Component {
 public:
  /// From this end-line time on a piece is ringed (when the warning tint comes).
  static constexpr float ringFrom = 2.0f;
  /// The end-line time at which the game is over.
  static constexpr float gameOverAt = 5.0f;

  /// The controller whose pieces are watched (editor).
  GameManager* manager = nullptr;
  /// The end line's sprite (editor).
  mt::SpriteRenderer* line = nullptr;
  /// The end line's colour at rest (editor).
  mt::Color lineColor{1, 1, 1, 0.6f};
  /// The colour the line pulses to (editor).
  mt::Color pulseColor{1, 0.16f, 0.22f, 1};
  /// The ring's frames from empty to full (editor).
  std::vector<std::shared_ptr<mt::Sprite>> ringFrames;
  /// The faces alone, per level as the preview's sprites are (0 to 10, then 999) (editor).
  std::vector<std::shared_ptr<mt::Sprite>> faceSprites;
  /// Ring renderers, one used per ringed piece (editor).
  std::vector<mt::SpriteRenderer*> rings;
  /// Face renderers, one per ring (editor).
  std::vector<mt::SpriteRenderer*> faces;
  /// Renderers that lay the piece's own untinted look faintly over the tinted one, one per
  /// ring, so the tint reads as a red glow rather than a dark stain (editor).
  std::vector<mt::SpriteRenderer*> glows;
  /// How much of the untinted look shows through the tint (editor).
  float glowAlpha = 0.5f;

  /// How strongly the line is red now, 0 to 1.
  float lineHeat() const { return heat_; }

  void LateUpdate() override;

 private:
  float clock_ = 0;
  float heat_ = 0;
};

}  // namespace mergetide
