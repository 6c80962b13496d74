#pragma once

#include <cstdint>
#include <string>

#include "server/model/Ids.h"
#include "server/runs/RunStatus.h"

namespace mtserver {

/// One replay upload: whose, on which board, the score it claims and what became of it.
struct RunRecord {
  /// The run's id: 32 random hex digits, also the id of its replay.
  std::string id;
  PlayerId playerId = 0;
  std::string board;
  /// The score the upload claims.
  Score score = 0;
  RunStatus status = RunStatus::Queued;
  /// Why it was refused ("replay_mismatch", "version_unknown", "damaged",
  /// "ticket_not_yours"); empty otherwise.
  std::string reason;
  /// True when its verified score raised the player's all-time best.
  bool improved = false;
  /// When it was uploaded.
  Micros createdAt = 0;
  /// When it was decided (0 while undecided).
  Micros decidedAt = 0;
  /// The ticket it was uploaded with (empty: none, as a --no-verify server takes).
  std::string ticket;
  /// That ticket's hand-out seed: the checker deals the game's pieces from it, whatever the
  /// replay says.
  std::uint64_t handOutSeed = 0;
};

}  // namespace mtserver
