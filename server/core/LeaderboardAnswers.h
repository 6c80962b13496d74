#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/model/Ids.h"

namespace mtserver {

/// A signed-in player and the token to send with later calls.
struct SignInAnswer {
  PlayerId playerId = 0;
  std::string name;
  std::string token;
  std::int64_t expiresIn = 0;
};

/// The result of a submit, on the all-time board.
struct SubmitAnswer {
  Score best = 0;
  std::int64_t rank = 0;
  bool improved = false;
};

/// One row of a list, with the player's name.
struct BoardRow {
  std::int64_t rank = 0;
  PlayerId playerId = 0;
  std::string name;
  Score score = 0;
};

/// A page of the top list and the cursor of the next one (none after the last page).
struct BoardPage {
  std::vector<BoardRow> entries;
  std::optional<std::string> nextCursor;
};

/// The asking player's place: nothing in `rank` and `score` when it has no score there.
struct MyPlace {
  std::optional<std::int64_t> rank;
  std::optional<Score> score;
  std::vector<BoardRow> entries;
};

}  // namespace mtserver
