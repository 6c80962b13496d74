#pragma once

namespace mt {
class Scene;
}

namespace mergetide {

/// The stand-alone leaderboard debug scene: its labels, number entry and buttons wired to
/// LeaderBoardDebug, and the leaderboard view it opens.
class LeaderboardDebugScene {
 public:
  /// The scene's registered name.
  static constexpr const char* name = "LeaderboardDebug";
  /// Fills a new "LeaderboardDebug" scene.
  static void Build(mt::Scene& scene);
};

}  // namespace mergetide
