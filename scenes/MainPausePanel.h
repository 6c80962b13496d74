#pragma once

namespace mt {
class GameObject;
class Text;
}  // namespace mt

namespace mergetide {

class GameManager;
class PausePanel;

/// Builds the play scene's pause button (in the top bar) and pause panel (resume,
/// leaderboard, back to title) and the leaderboard view over everything.
class MainPausePanel {
 public:
  /// What the scene wires further.
  struct Made {
    PausePanel* pause = nullptr;              ///< the panel's controller, on the canvas
    mt::Text* resumeLabel = nullptr;          ///< the resume button's label
    mt::Text* returnTitleLabel = nullptr;     ///< the back-to-title button's label
  };

  /// Adds the pause button to `topBar` and the panel and the leaderboard view to `canvas`
  /// (as its last children, so that they cover the rest).
  static Made AddTo(mt::GameObject& canvas, mt::GameObject& topBar, GameManager& manager);
};

}  // namespace mergetide
