#pragma once

namespace mt {
class GameObject;
}

namespace mergetide {

class LeaderboardView;

/// Builds the leaderboard view (a title, the unavailable message with the offline badge,
/// a close button) over everything already in a safe area.
class LeaderboardViewContent {
 public:
  /// Adds the view, closed, as the safe area's last child; returns its controller.
  static LeaderboardView& AddTo(mt::GameObject& safeArea);
};

}  // namespace mergetide
