#pragma once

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
  /// Why it was refused ("replay_mismatch", "version_unknown", "damaged"); empty otherwise.
  std::string reason;
  /// True when its verified score raised the player's all-time best.
  bool improved = false;
  /// When it was uploaded.
  Micros createdAt = 0;
  /// When it was decided (0 while undecided).
  Micros decidedAt = 0;
};

}  // namespace mtserver
