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

/// The board's 18-character identifier on the game service, as the debug screens load it.
constexpr std::string_view LeaderboardServiceId(LeaderboardName board) {
  switch (board) {
    case LeaderboardName::WorldRecords: return "MTWorldRecords0001";
  }
  return "MTWorldRecords0001";
}

static_assert(LeaderboardServiceId(LeaderboardName::WorldRecords).size() == 18);

}  // namespace mergetide
