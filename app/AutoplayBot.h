#pragma once

#include <cstdint>
#include <deque>

#include "app/BotDice.h"
#include "core/Component.h"
#include "core/Tracked.h"
#include "core/Vec2.h"

namespace mergetide {

class GameManager;
class GameStartButton;

/// Plays the game through the pointer, as a person would. On the title it waits until the
/// touch area is on and the version check has ended, then touches it (again every few
/// seconds while the start is refused). In the play scene it presses start, then for every
/// piece handed out drags it to a chosen x and lets go; after a game over it goes back to
/// the title the first time (the end panel's "ReturnTitleBtn", or retry where the panel has
/// none), retries the next, and so on in turn. It aims in world units, so a seed plays the
/// same game at every screen size, and it has its own dice, so the game's own draws are
/// those of a human player's session.
class AutoplayBot : public mt::Component {
 public:
  /// Seeds the bot's own choices.
  explicit AutoplayBot(std::uint64_t seed) : dice_(seed) {}

  /// Pieces the bot has let go of.
  int drops() const { return drops_; }
  /// Touches of the title's start area.
  int titleTouches() const { return titleTouches_; }

  /// The screen point of a world point under the main camera; for a point on the bot's
  /// aiming grid (1/128 unit) the camera reads it back exactly.
  static mt::Vec2 ScreenPointFor(float worldX, float worldY);

  void Update() override;

 private:
  struct Step {
    mt::Vec2 position;
    bool held;
  };

  void PlayTitle();
  void PlayMain(GameManager& manager);
  bool PlanClick(const char* objectName);
  void PlanDrop(GameManager& manager);
  float ChooseX(GameManager& manager);

  mt::WeakRef<GameManager> manager_;
  std::deque<Step> plan_;
  BotDice dice_;
  int drops_ = 0;
  int titleTouches_ = 0;
  mt::WeakRef<GameStartButton> start_;  // the title's start control this visit
  // The last searches and the hierarchy they saw: found again only once it changed.
  std::uint64_t managerSearched_ = 0;
  mt::WeakRef<GameStartButton> startFound_;
  std::uint64_t startSearched_ = 0;
  int touchesHere_ = 0;
  int idleFrames_ = 0;
  int endPanelFrames_ = 0;
  bool titleNext_ = true;  // where the next game over leads: the title, else a retry
};

}  // namespace mergetide
