#pragma once

#include "core/Component.h"

namespace mt {
class SpriteRenderer;
}

namespace mergetide {

class Dongle;
class GameManager;

/// The first game's hint: until the first drop of the first game ever, a hand above the
/// container shows how to play: press, drag sideways, let go. Once that drop is made the
/// hint is stored as shown and never comes back.
class FirstGameHint : public mt::Component {
 public:
  /// Plain preference set to 1 once the first drop was made.
  static constexpr const char* shownKey = "FirstDropHintShown";
  /// One drag-and-release of the hand, in seconds.
  static constexpr float cycleSeconds = 2.4f;

  /// The controller (editor).
  GameManager* manager = nullptr;
  /// The hand (editor).
  mt::SpriteRenderer* hand = nullptr;
  /// The height of the hand's fingertip (editor).
  float fingerY = 4.6f;
  /// How far the hand drags, centre to either end (editor).
  float swing = 1.6f;

  /// True while the hand is being shown.
  bool showing() const { return showing_; }

  void Start() override;
  void Update() override;

 private:
  void Animate();
  void Finish();

  bool done_ = false;
  bool showing_ = false;
  Dongle* handed_ = nullptr;
  float clock_ = 0;
};

}  // namespace mergetide
