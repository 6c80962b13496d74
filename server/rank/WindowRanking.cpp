/*
 * Keeps one window's scores in board order and answers where a player stands. The entries live in
 * sorted blocks, `sizes` mirrors the block lengths, and the player table gives each player's
 * current entry, so a write has to leave all three in agreement. Reads share the lock: they turn
 * an entry or score into a Place, sum block sizes to get its position, and let Collect walk on
 * from there. Offer and Load take the lock exclusively. The private helpers take no lock
 * themselves, so their caller must already hold it.
 */
#include "server/rank/WindowRanking.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <numeric>
#include <thread>

namespace mtserver {
namespace {

// Sorts before every entry with this score and after every entry with a higher one.
ScoreEntry FirstOfScore(Score score) {
  return ScoreEntry{std::numeric_limits<PlayerId>::min(), score, std::numeric_limits<Micros>::min()};
}

// Sorts in the board order on several threads: a start with ten million entries is bound
// by this sort. Chunks are sorted side by side, then merged pairwise, each round in parallel.
void SortInOrder(std::vector<ScoreEntry>& entries) {
  // hardware_concurrency() may return 0 when it cannot tell; the clamp makes that 1, which takes
  // the plain sort below.
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
  if (entries.size() < 200'000 || threads == 1) {
    std::sort(entries.begin(), entries.end(), ListedBefore);
    return;
  }
  std::vector<std::size_t> bounds;
  // Chunk i runs from bounds[i] up to bounds[i + 1]. With 1,000,000 entries and 4 threads the
  // bounds are 0, 250000, 500000, 750000 and 1000000.
  for (std::size_t i = 0; i <= threads; ++i) bounds.push_back(entries.size() * i / threads);
  // Runs work(0) to work(count - 1) on a thread each and returns once all have ended. The calls
  // need no lock because they touch separate ranges of `entries`.
  const auto each = [](std::size_t count, const auto& work) {
    std::vector<std::thread> workers;
    for (std::size_t i = 0; i < count; ++i) workers.emplace_back(work, i);
    for (auto& worker : workers) worker.join();
  };
  const auto at = [&](std::size_t bound) { return entries.begin() + static_cast<std::ptrdiff_t>(bound); };
  each(threads, [&](std::size_t i) { std::sort(at(bounds[i]), at(bounds[i + 1]), ListedBefore); });
  while (bounds.size() > 2) {
    std::vector<std::size_t> merged;
    const std::size_t pairs = (bounds.size() - 1) / 2;
    each(pairs, [&](std::size_t i) {
      std::inplace_merge(at(bounds[2 * i]), at(bounds[2 * i + 1]), at(bounds[2 * i + 2]), ListedBefore);
    });
    for (std::size_t i = 0; i < bounds.size(); i += 2) merged.push_back(bounds[i]);
    // With an odd number of chunks the last has no partner and goes unmerged into the next round.
    // Three chunks, bounds {0, a, b, n}, become {0, b, n} and then {0, n}.
    if (merged.back() != bounds.back()) merged.push_back(bounds.back());
    bounds = std::move(merged);
  }
}

}  // namespace

void WindowRanking::Load(std::vector<ScoreEntry> entries) {
  // The player table is filled while the entries sort; in the store's id order it fills front to back.
  PlayerTable table;
  std::thread filling([&] {
    table.Reserve(entries.size());
    for (const ScoreEntry& entry : entries) table.Put(entry);
  });
  // The other thread is still reading `entries`, so the sort works on a copy and `entries` is
  // replaced only after the join.
  std::vector<ScoreEntry> sorted = entries;
  SortInOrder(sorted);
  filling.join();
  entries = std::move(sorted);
  // The slow work is done by now, so readers see the old ranking until here and wait only while
  // the blocks are built.
  std::unique_lock guard(lock);
  blocks.clear();
  sizes.clear();
  players = std::move(table);
  // Three quarters full, so the first offers rarely split a block.
  const std::size_t fill = MaxBlock * 3 / 4;
  blocks.reserve(entries.size() / fill + 1);
  // With fill at 768, 2000 entries make blocks of 768, 768 and 464. No entries make no block at
  // all.
  for (std::size_t first = 0; first < entries.size(); first += fill) {
    const std::size_t last = std::min(entries.size(), first + fill);
    std::vector<ScoreEntry> block;
    block.reserve(MaxBlock);
    block.assign(entries.begin() + static_cast<std::ptrdiff_t>(first),
                 entries.begin() + static_cast<std::ptrdiff_t>(last));
    sizes.push_back(static_cast<std::uint32_t>(block.size()));
    blocks.push_back(std::move(block));
  }
}

void WindowRanking::Offer(const ScoreEntry& entry) {
  std::unique_lock guard(lock);
  const ScoreEntry* current = players.Find(entry.playerId);
  if (current != nullptr) {
    if (!Improves(entry, *current)) return;
    // The old entry is found in the blocks by its full value, so it has to go before Put replaces
    // that value in the table.
    Erase(*current);
  }
  Insert(entry);
  players.Put(entry);
}

std::optional<RankedEntry> WindowRanking::Find(PlayerId playerId) const {
  std::shared_lock guard(lock);
  const ScoreEntry* entry = players.Find(playerId);
  if (entry == nullptr) return std::nullopt;
  return RankedEntry{RankOfScore(entry->score), *entry};
}

std::vector<RankedEntry> WindowRanking::Page(const std::optional<ScoreEntry>& after,
                                             std::size_t limit) const {
  std::shared_lock guard(lock);
  // FirstAfter compares by order alone, so `after` still marks a spot when that entry has since
  // left the ranking.
  return Collect(after ? FirstAfter(*after) : Place{}, limit);
}

std::vector<RankedEntry> WindowRanking::Around(PlayerId playerId, std::size_t around) const {
  std::shared_lock guard(lock);
  const ScoreEntry* entry = players.Find(playerId);
  if (entry == nullptr) return {};
  Place place = FirstNotBefore(*entry);
  // Step back `around` entries, block by block.
  std::size_t back = around;
  // From block 2, offset 3, going back 10 uses up 3, moves to the end of block 1 (say 768 entries)
  // with 7 left, and stops at offset 761. Reaching the top early just ends the walk.
  while (back > 0) {
    if (place.offset >= back) {
      place.offset -= back;
      break;
    }
    back -= place.offset;
    place.offset = 0;
    if (place.block == 0) break;
    --place.block;
    place.offset = blocks[place.block].size();
  }
  const std::uint64_t first = PositionOf(place);
  const std::uint64_t mine = PositionOf(FirstNotBefore(*entry));
  // `mine - first` is how far the walk really got. At position 2 with `around` 5 it is 2, so the
  // limit is 2 + 5 + 1 = 8.
  return Collect(place, static_cast<std::size_t>(mine - first) + around + 1);
}

std::uint64_t WindowRanking::Count() const {
  std::shared_lock guard(lock);
  return players.Size();
}

// Needs every block to be non-empty, as back() is read on each one probed. A probe after
// everything gives {blocks.size(), 0}, whose position is the entry count.
WindowRanking::Place WindowRanking::FirstNotBefore(const ScoreEntry& probe) const {
  // The first block whose last entry is not listed before the probe holds the place.
  auto block = std::partition_point(blocks.begin(), blocks.end(), [&](const std::vector<ScoreEntry>& b) {
    return ListedBefore(b.back(), probe);
  });
  if (block == blocks.end()) return Place{blocks.size(), 0};
  auto inside = std::lower_bound(block->begin(), block->end(), probe, ListedBefore);
  return Place{static_cast<std::size_t>(block - blocks.begin()), static_cast<std::size_t>(inside - block->begin())};
}

// Differs from FirstNotBefore only when the probe itself is in the ranking: this steps past it.
WindowRanking::Place WindowRanking::FirstAfter(const ScoreEntry& probe) const {
  auto notAfter = [&](const ScoreEntry& e) { return !ListedBefore(probe, e); };
  auto block = std::partition_point(blocks.begin(), blocks.end(),
                                    [&](const std::vector<ScoreEntry>& b) { return notAfter(b.back()); });
  if (block == blocks.end()) return Place{blocks.size(), 0};
  auto inside = std::partition_point(block->begin(), block->end(), notAfter);
  return Place{static_cast<std::size_t>(block - blocks.begin()), static_cast<std::size_t>(inside - block->begin())};
}

// Counts the entries listed before `place`, from zero: with sizes 768, 768 and 464, block 2 offset
// 5 is 1541. The 64-bit start value keeps the sum from being done in 32 bits.
std::uint64_t WindowRanking::PositionOf(Place place) const {
  return std::accumulate(sizes.begin(), sizes.begin() + static_cast<std::ptrdiff_t>(place.block),
                         std::uint64_t{0}) +
         place.offset;
}

// One more than the number of higher scores, so ties share a rank: 90, 80, 80, 70 rank 1, 2, 2, 4.
std::int64_t WindowRanking::RankOfScore(Score score) const {
  return static_cast<std::int64_t>(PositionOf(FirstNotBefore(FirstOfScore(score)))) + 1;
}

std::vector<RankedEntry> WindowRanking::Collect(Place from, std::size_t limit) const {
  std::vector<RankedEntry> out;
  if (limit == 0 || from.block >= blocks.size()) return out;
  out.reserve(std::min<std::size_t>(limit, 128));
  std::uint64_t position = PositionOf(from);
  std::int64_t rank = 0;
  for (std::size_t b = from.block; b < blocks.size() && out.size() < limit; ++b) {
    for (std::size_t i = (b == from.block ? from.offset : 0); i < blocks[b].size() && out.size() < limit; ++i) {
      const ScoreEntry& entry = blocks[b][i];
      if (out.empty()) {
        // The walk may start in the middle of a tie, so the first rank is looked up. After that, a
        // changed score takes its own position plus one and an equal score keeps the rank.
        rank = RankOfScore(entry.score);
      } else if (entry.score != out.back().entry.score) {
        rank = static_cast<std::int64_t>(position) + 1;
      }
      out.push_back(RankedEntry{rank, entry});
      ++position;
    }
  }
  return out;
}

void WindowRanking::Insert(const ScoreEntry& entry) {
  if (blocks.empty()) {
    // No block is ever empty: the first entry makes the first block.
    blocks.emplace_back();
    blocks.back().reserve(MaxBlock);
    blocks.back().push_back(entry);
    sizes.push_back(1);
    return;
  }
  Place place = FirstNotBefore(entry);
  if (place.block == blocks.size()) {
    // Listed after everything: it goes at the end of the last block.
    place.block = blocks.size() - 1;
    place.offset = blocks.back().size();
  }
  std::vector<ScoreEntry>& block = blocks[place.block];
  block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), entry);
  ++sizes[place.block];
  // At 1025 entries the lower 512 stay and the upper 513 become the next block, so the order
  // across blocks holds.
  if (block.size() > MaxBlock) {
    std::vector<ScoreEntry> upper;
    upper.reserve(MaxBlock);
    upper.assign(block.begin() + static_cast<std::ptrdiff_t>(block.size() / 2), block.end());
    block.resize(block.size() / 2);
    // Must come before the insert into `blocks`, which can move the blocks and leave `block`
    // dangling.
    sizes[place.block] = static_cast<std::uint32_t>(block.size());
    blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(place.block) + 1, std::move(upper));
    sizes.insert(sizes.begin() + static_cast<std::ptrdiff_t>(place.block) + 1,
                 static_cast<std::uint32_t>(blocks[place.block + 1].size()));
  }
}

void WindowRanking::Erase(const ScoreEntry& entry) {
  const ScoreEntry copy = entry;  // `entry` may point into the player table.
  Place place = FirstNotBefore(copy);
  if (place.block >= blocks.size()) return;
  std::vector<ScoreEntry>& block = blocks[place.block];
  // Only an exact match is removed; otherwise nothing changes.
  if (place.offset >= block.size() || !(block[place.offset] == copy)) return;
  block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
  --sizes[place.block];
  // An empty block would break the back() calls in the searches, so it is dropped along with its
  // size.
  if (block.empty()) {
    blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(place.block));
    sizes.erase(sizes.begin() + static_cast<std::ptrdiff_t>(place.block));
  }
}

}  // namespace mtserver
