#pragma once

#include <optional>
#include <string>

#include "core/Subsystem.h"

namespace mt {

/// A finished game's recording as the leaderboard uploads it.
struct RecordedRun {
  /// The replay file's bytes.
  std::string bytes;
  /// The run ticket the game was dealt with (empty: none, an unranked game).
  std::string ticket;
};

/// Where the leaderboard finds the recording of a finished game, to upload it with the game's
/// score so that the server can play the game again before it ranks the score. The game
/// installs one (its replay recorder) as Application::Install<ReplaySource>; the engine knows
/// only this interface and the recording's bytes.
class ReplaySource : public Subsystem {
 public:
  /// The recording of the last game that ended with `score`, if it has not been handed out
  /// yet; each recording is handed out once (a later call for it gives nothing).
  virtual std::optional<RecordedRun> TakeReplay(long score) = 0;
};

}  // namespace mt
