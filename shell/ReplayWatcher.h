#pragma once

#include <string>

#include "core/Subsystem.h"

namespace mergetide {

/// Plays a downloaded replay in the running game: the leaderboard view's watch buttons hand
/// it the bytes, and the run (the app layer installs it) checks them with the same parser
/// as a replay file and leaves the game for the playback, coming back to the title after.
class ReplayWatcher : public mt::Subsystem {
 public:
  /// What became of a replay handed over to be watched.
  enum class Outcome {
    /// It plays next (the game leaves for it at the end of the frame).
    Playing,
    /// The bytes are not a whole replay.
    Damaged,
    /// A replay of another build of the game, which would play it differently.
    OtherBuild,
  };

  /// Checks `bytes` and, when they hold a replay this build plays, plays it next, under a
  /// badge with the name of the player who played it.
  virtual Outcome Watch(const std::string& bytes, const std::string& playerName) = 0;
};

}  // namespace mergetide
