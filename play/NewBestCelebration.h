#pragma once

#include <vector>

#include "core/Component.h"

namespace mt {
class GameObject;
class RectTransform;
class Text;
}  // namespace mt

namespace mergetide {

class GameManager;

/// Celebrates a new best on the end panel: when the panel appears with a score above the
/// best stored before this game, it shows "New best!" with a burst of sparks and the
/// previous best beside the new one. It reads the previous best when the scene starts.
class NewBestCelebration : public mt::Component {
 public:
  /// How long the sparks fly, in seconds.
  static constexpr float burstSeconds = 1.3f;

  /// The controller (editor).
  GameManager* manager = nullptr;
  /// The end panel it waits for (editor).
  mt::GameObject* endPanel = nullptr;
  /// The group shown for a new best (editor).
  mt::GameObject* group = nullptr;
  /// The "New best!" ribbon's rectangle, which pulses (editor).
  mt::RectTransform* ribbon = nullptr;
  /// The line with the previous best and the new one (editor).
  mt::Text* previousText = nullptr;
  /// The sparks, fanning out upwards from the ribbon's middle (editor).
  std::vector<mt::RectTransform*> sparks;
  /// How far the sparks fly, in canvas units (editor).
  float sparkReach = 340;

  /// The best stored before this game (read at start).
  int previousBest() const { return previousBest_; }
  /// True once the end panel was shown with a new best.
  bool celebrating() const { return celebrating_; }

  void Start() override;
  void Update() override;

 private:
  void Celebrate();
  void Animate();

  int previousBest_ = 0;
  bool decided_ = false;
  bool celebrating_ = false;
  float age_ = 0;
};

}  // namespace mergetide
