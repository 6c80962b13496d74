#pragma once

#include <vector>

namespace mt {
class Button;
class GameObject;
class RectTransform;
}  // namespace mt

namespace mergetide {

class GameManager;
class TopUIGroup;

/// The play scene's top bar: the next piece, the scores with the leaderboard status, the
/// world rank and the pause button, in three square groups laid out by TopUIGroup.
class MainTopBar {
 public:
  /// What the builder made that the scene wires further.
  struct Parts {
    TopUIGroup* group = nullptr;
    mt::Button* pauseButton = nullptr;
    /// The bar and its groups: what panels below it stay clear of.
    std::vector<mt::RectTransform*> extent;
  };

  /// Builds the bar at the top of `safeArea` and hands its texts and preview to `manager`.
  static Parts AddTo(mt::GameObject& safeArea, GameManager& manager);
};

}  // namespace mergetide
