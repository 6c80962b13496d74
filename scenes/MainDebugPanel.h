#pragma once

namespace mt {
class GameObject;
}

namespace mergetide {

class GameManager;

/// Builds the play scene's developer panels (DebugUI and DebugUI2) along the bottom of a
/// UI rectangle, with their debug square and advert area; only with --debug. They lie under
/// whatever is added to the same rectangle after them (the pause panel, the leaderboard view).
class MainDebugPanel {
 public:
  /// Adds the panels to `parent` (a full-screen rectangle), wired to `manager`.
  static void AddTo(mt::GameObject& parent, GameManager& manager);
};

}  // namespace mergetide
