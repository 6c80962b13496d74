#pragma once

namespace mt {
class GameObject;
}

namespace mergetide {

class ADManager;

/// Builds the play scene's advert area at the bottom of the canvas: its container, a blank
/// placeholder and the ADManager, which collapses them before the first frame.
class MainAdArea {
 public:
  /// Adds the area to the canvas (the camera fitting lifts it above the bottom unsafe strip); returns its manager.
  static ADManager& AddTo(mt::GameObject& canvas);
};

}  // namespace mergetide
