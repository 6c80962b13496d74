#pragma once

namespace mt {
class GameObject;
}

namespace mergetide {

class GameManager;

/// Builds the play scene's developer panels (DebugUI and DebugUI2) along the bottom of a
/// canvas, with their debug square and advert area; only with --debug.
class MainDebugPanel {
 public:
  /// Adds the panels to `canvas`, wired to `manager`.
  static void AddTo(mt::GameObject& canvas, GameManager& manager);
};

}  // namespace mergetide
