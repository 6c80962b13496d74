#pragma once

#include "server/model/Ids.h"

namespace mtserver {

/// A player's best score in one window, and when it was first reached.
struct ScoreEntry {
  PlayerId playerId = 0;
  Score score = 0;
  /// When the player first reached `score` in this window.
  Micros reachedAt = 0;

  friend bool operator==(const ScoreEntry&, const ScoreEntry&) = default;
};

/// The board order: true when `a` is listed before `b` — a higher score first; on equal
/// scores whoever reached it first; on the same moment the lower player id. A total order
/// over entries of distinct players.
inline bool ListedBefore(const ScoreEntry& a, const ScoreEntry& b) {
  if (a.score != b.score) return a.score > b.score;
  if (a.reachedAt != b.reachedAt) return a.reachedAt < b.reachedAt;
  return a.playerId < b.playerId;
}

/// True when `candidate` should replace a player's `current` best: a higher score, or the
/// same score reached earlier (a replayed older submit). Both stores and rank indexes use it.
inline bool Improves(const ScoreEntry& candidate, const ScoreEntry& current) {
  return candidate.score > current.score ||
         (candidate.score == current.score && candidate.reachedAt < current.reachedAt);
}

}  // namespace mtserver
