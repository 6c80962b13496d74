#pragma once

// The rank index: for each live window, every player's best in the board order.
//
// What it holds: per WindowKey, at most one ScoreEntry per player — that player's best in
// that window, the same as the store's (the store is the truth; the index is rebuilt from
// Store::ScanWindows at start and kept up to date by Offer after each durable submit).
//
// Order: ListedBefore (model/ScoreEntry.h) — score descending, then reachedAt ascending
// (who reached the score first), then playerId ascending. It is total, so a position and a
// cursor are exact.
//
// Positions and ranks: a position counts from 0 in that order. A rank counts from 1 and is
// shared by equal scores: rank = 1 + the number of entries of the window with a strictly
// higher score. So entries listed 1st..3rd with scores 90, 90, 70 have ranks 1, 1, 3.
//
// Absent: a window nobody scored in is empty, not an error; Find on a player with no entry
// returns nothing and Around returns an empty list.
//
// Ownership and threads: the index owns its entries; every method may be called from any
// thread at the same time, and each call sees a window as it was at one moment.
//
// Failures: an index kept elsewhere (Redis) may be out of reach. Then Offer, Find, Page,
// Around and Count throw RankIndexUnavailable (rank/RankIndexUnavailable.h) instead of
// answering as if the window were empty; Load and Retain report and keep what they had. The
// memory index never fails.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "server/model/Ids.h"
#include "server/model/RankedEntry.h"
#include "server/model/ScoreEntry.h"
#include "server/model/WindowKey.h"
#include "server/rank/RankIndexUnavailable.h"

namespace mtserver {

/// The ranking of every live window (see the top of this file for its order and ranks).
class RankIndex {
 public:
  virtual ~RankIndex() = default;

  /// Replaces everything the index holds for `window` with `entries` (one per player, any
  /// order). Used when rebuilding from the store.
  virtual void Load(const WindowKey& window, std::vector<ScoreEntry> entries) = 0;

  /// Keeps `entry` as its player's entry in `window` when the player has none there or
  /// `entry` Improves() on it; otherwise changes nothing. Offers may arrive out of order
  /// (two submits of one player finishing in either order): the better one stays.
  virtual void Offer(const WindowKey& window, const ScoreEntry& entry) = 0;

  /// The player's entry and rank in `window`; nothing when the player has none there.
  virtual std::optional<RankedEntry> Find(const WindowKey& window, PlayerId playerId) const = 0;

  /// Each of `offers` as Offer takes it, in order, then Find(window, playerId): what a submit
  /// does, in one step (an index kept elsewhere makes it one round trip).
  virtual std::optional<RankedEntry> OfferThenFind(std::span<const std::pair<WindowKey, ScoreEntry>> offers,
                                                   const WindowKey& window, PlayerId playerId) {
    for (const auto& [offerWindow, entry] : offers) Offer(offerWindow, entry);
    return Find(window, playerId);
  }

  /// Up to `limit` entries of `window` in order, starting just after `after` (an entry's
  /// exact value, as a cursor: the page continues where the last one ended even when
  /// entries moved since) or at the top when `after` is empty.
  virtual std::vector<RankedEntry> Page(const WindowKey& window,
                                        const std::optional<ScoreEntry>& after,
                                        std::size_t limit) const = 0;

  /// The player's entry with up to `around` entries listed before it and up to `around`
  /// after it (fewer at the top and the bottom), in order; empty when the player has no
  /// entry in `window`.
  virtual std::vector<RankedEntry> Around(const WindowKey& window, PlayerId playerId,
                                          std::size_t around) const = 0;

  /// How many entries `window` holds.
  virtual std::uint64_t Count(const WindowKey& window) const = 0;

  /// Forgets every window not in `live` (windows whose period has ended).
  virtual void Retain(std::span<const WindowKey> live) = 0;
};

}  // namespace mtserver
