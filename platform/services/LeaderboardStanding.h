#pragma once

#include <vector>

#include "services/LeaderboardEntry.h"
#include "services/LeaderboardStatus.h"

namespace mt {

/// The signed-in player's place on a board: rank, score and the rows around it.
/// `valid` is false when the load failed (see status) or the player has no score there.
struct LeaderboardStanding {
  bool valid = false;
  /// True when the load worked but the player has no score in the period yet.
  bool unranked = false;
  LeaderboardStatus status;
  /// The player's rank (1 = top).
  long rank = 0;
  /// The player's best score in the period.
  long score = 0;
  /// The rows around the player, best first, the player's own row among them.
  std::vector<LeaderboardEntry> entries;
  /// True while a better game of the player's is still being checked by the service.
  bool pending = false;
  /// That game's score (0 when none is pending).
  long pendingScore = 0;
};

}  // namespace mt
