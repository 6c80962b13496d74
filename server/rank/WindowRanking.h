#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <vector>

#include "server/model/RankedEntry.h"
#include "server/model/ScoreEntry.h"
#include "server/rank/PlayerTable.h"

namespace mtserver {

/// The ranking of one window, in the order of rank/RankIndex.h: the entries in sorted
/// blocks of at most MaxBlock entries (every entry of a block is listed before every entry
/// of the next), plus each player's entry by id. A position costs a binary search over the
/// blocks, one inside a block and a sum over the block sizes; an offer moves at most one
/// block's worth of entries. Thread-safe: one reader-writer lock guards all of it.
class WindowRanking {
 public:
  /// The most entries a block holds before it splits in two.
  static constexpr std::size_t MaxBlock = 1024;

  /// Replaces every entry with `entries` (one per player, any order).
  void Load(std::vector<ScoreEntry> entries);
  /// Keeps `entry` when its player has none or it Improves() on the player's.
  void Offer(const ScoreEntry& entry);
  /// The player's entry and rank.
  std::optional<RankedEntry> Find(PlayerId playerId) const;
  /// Up to `limit` entries from just after `after` (from the top when empty).
  std::vector<RankedEntry> Page(const std::optional<ScoreEntry>& after, std::size_t limit) const;
  /// The player's entry with up to `around` entries either side.
  std::vector<RankedEntry> Around(PlayerId playerId, std::size_t around) const;
  /// How many entries there are.
  std::uint64_t Count() const;

 private:
  // Where an entry is: block index and index inside it.
  struct Place {
    std::size_t block = 0;
    std::size_t offset = 0;
  };

  Place FirstNotBefore(const ScoreEntry& probe) const;
  Place FirstAfter(const ScoreEntry& probe) const;
  std::uint64_t PositionOf(Place place) const;
  std::int64_t RankOfScore(Score score) const;
  std::vector<RankedEntry> Collect(Place from, std::size_t limit) const;
  void Insert(const ScoreEntry& entry);
  void Erase(const ScoreEntry& entry);

  mutable std::shared_mutex lock;
  std::vector<std::vector<ScoreEntry>> blocks;
  std::vector<std::uint32_t> sizes;
  PlayerTable players;
};

}  // namespace mtserver
