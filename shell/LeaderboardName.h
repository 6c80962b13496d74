#pragma once

#include <string_view>

namespace mergetide {

/// The game's online leaderboards.
enum class LeaderboardName { WorldRecords = 0 };

/// The board's id on the game service ("WorldRecords").
constexpr std::string_view LeaderboardId(LeaderboardName board) {
  switch (board) {
    case LeaderboardName::WorldRecords: return "WorldRecords";
  }
  return "WorldRecords";
}

}  // namespace mergetide
