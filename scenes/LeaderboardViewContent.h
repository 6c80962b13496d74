#pragma once

namespace mt {
class GameObject;
}

namespace mergetide {

class LeaderboardView;

/// Builds the leaderboard overlay (hidden until opened) as the last child of a canvas,
/// so it lies above the canvas's other panels.
class LeaderboardViewContent {
 public:
  /// Adds the overlay to `canvas` and returns its view.
  static LeaderboardView& AddTo(mt::GameObject& canvas);
};

}  // namespace mergetide
