#pragma once

#include <optional>
#include <string>

namespace mergetide {

/// One line of the leaderboard debug scene's top five.
struct Top5Entry {
  /// The player's name (absent until loaded).
  std::optional<std::string> userName;
  /// The rank (0 while empty).
  int rank = 0;
  /// The score as the service formats it.
  std::string score;
};

}  // namespace mergetide
