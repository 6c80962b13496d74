#pragma once

#include <cstdint>
#include <string>

#include "server/model/Ids.h"

namespace mtserver {

/// A run ticket: handed to a player when a game starts, it carries the seed of that game's
/// piece hand-outs and admits one upload of that player's, on its board, within its life.
struct TicketRecord {
  /// The ticket's id: 32 hex digits.
  std::string id;
  /// The player it was handed to; only they may upload a run with it.
  PlayerId playerId = 0;
  /// The board it ranks on.
  std::string board;
  /// The seed of the game's hand-out stream (below 2^53, so any JSON reader keeps it whole).
  std::uint64_t seed = 0;
  /// When it was handed out.
  Micros issuedAt = 0;
  /// The run uploaded with it; empty while unused.
  std::string runId;
};

}  // namespace mtserver
