#pragma once

#include <vector>

#include "services/LeaderboardEntry.h"
#include "services/LeaderboardStatus.h"

namespace mt {

/// The answer to a score load: `valid` is false when the load failed (see status).
struct LeaderboardPage {
  bool valid = false;
  LeaderboardStatus status;
  std::vector<LeaderboardEntry> entries;
};

}  // namespace mt
