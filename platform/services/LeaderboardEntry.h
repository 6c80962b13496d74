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
};

}  // namespace mt
