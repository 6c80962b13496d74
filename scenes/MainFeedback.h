#pragma once

namespace mt {
class Scene;
}

namespace mergetide {

class GameManager;
class PausePanel;

/// The play feedback of the "Main" scene, added after the scene's own content: an overlay
/// canvas under the top bar and panels with the "+N" pops and the chain counter, the big
/// burst and the shake, the danger rings and the pulsing end line, the aim guide, the
/// first game's hint hand, the new-best celebration on the end panel and the pause on
/// focus loss. Nothing added here is a UI raycast target.
class MainFeedback {
 public:
  /// Adds it all, wired to the scene's controller and pause panel.
  static void AddTo(mt::Scene& scene, GameManager& manager, PausePanel& pause);
};

}  // namespace mergetide
