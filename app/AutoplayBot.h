#pragma once

#include <cstdint>
#include <deque>

#include "core/Component.h"
#include "core/Tracked.h"
#include "core/Vec2.h"

namespace mergetide {

class GameManager;

/// Plays the game through the pointer, as a person would: presses the start button,
/// then for every piece handed out drags it to a chosen x and lets go, and after a game
/// over presses retry. It aims at a resting piece of the same level now and then, else
/// anywhere. It has its own random source, so the game's own draws are those of a human
/// player's session.
class AutoplayBot : public mt::Component {
 public:
  /// Seeds the bot's own choices.
  explicit AutoplayBot(std::uint64_t seed) : dice_(seed * 0x9e3779b97f4a7c15ULL + 1) {}

  /// Pieces the bot has let go of.
  int drops() const { return drops_; }

  void Update() override;

 private:
  struct Step {
    mt::Vec2 position;
    bool held;
  };

  void PlanClick(const char* objectName);
  void PlanDrop(GameManager& manager);
  float ChooseX(GameManager& manager);
  float Roll();

  mt::WeakRef<GameManager> manager_;
  std::deque<Step> plan_;
  std::uint64_t dice_;
  int drops_ = 0;
  int idleFrames_ = 0;
  int endPanelFrames_ = 0;
};

}  // namespace mergetide
