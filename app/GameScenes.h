#pragma once

namespace mergetide {

/// The game's scenes by name: the title, the play scene and the leaderboard's debug screen.
class GameScenes {
 public:
  /// Registers every scene with the running application.
  static void Register();
};

}  // namespace mergetide
