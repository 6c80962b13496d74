#pragma once

#include <string>

namespace mt {

/// One row of a leaderboard: who, at which rank, with which score.
struct LeaderboardEntry {
  std::string userId;
  int rank = 0;
  long value = 0;
  /// The score as the service formats it for display.
  std::string formattedValue;
  /// The player's display name when the service sends it with the row ("" when not).
  std::string userName;
  /// The id of the replay of the game that set this score ("" when there is none to watch).
  std::string replayId;
};

}  // namespace mt
