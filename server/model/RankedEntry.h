#pragma once

#include <cstdint>

#include "server/model/ScoreEntry.h"

namespace mtserver {

/// An entry with its rank: 1 + the number of entries of its window with a strictly higher
/// score, so tied players share a rank.
struct RankedEntry {
  std::int64_t rank = 0;
  ScoreEntry entry;

  friend bool operator==(const RankedEntry&, const RankedEntry&) = default;
};

}  // namespace mtserver
