#pragma once

namespace mt {
class GameObject;
}

namespace mergetide {

class ADManager;

/// Builds the play scene's advert area at the bottom of the safe area: its container, a
/// blank placeholder and the ADManager, which collapses them before the first frame.
class MainAdArea {
 public:
  /// Adds the area to the safe area; returns its manager.
  static ADManager& AddTo(mt::GameObject& safeArea);
};

}  // namespace mergetide
