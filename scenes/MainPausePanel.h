#pragma once

#include <vector>

namespace mt {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace mt

namespace mergetide {

class GameManager;
class PausePanel;

/// Wires the play scene's pause button (in the top bar) and builds the pause panel (resume,
/// leaderboard, back to title) and the leaderboard view over everything.
class MainPausePanel {
 public:
  /// What the scene wires further.
  struct Made {
    PausePanel* pause = nullptr;              ///< the panel's controller, on the canvas
    mt::Text* resumeLabel = nullptr;          ///< the resume button's label
    mt::Text* returnTitleLabel = nullptr;     ///< the back-to-title button's label
  };

  /// Wires the top bar's `pauseButton` and adds the panel and the leaderboard view to
  /// `safeArea` (as its last children, so that they cover the rest); the panel's box stays
  /// under the rectangles `clearOf` (the top bar). The controller goes on the safe area's canvas.
  static Made AddTo(mt::GameObject& safeArea, mt::Button& pauseButton, const std::vector<mt::RectTransform*>& clearOf,
                    GameManager& manager);
};

}  // namespace mergetide
