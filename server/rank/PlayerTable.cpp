/*
 * Stores entries in one flat array, probing from the slot the player id points to. Find and Put
 * both rely on SlotOf, which needs a non-empty array with a free slot; Put keeps that true by
 * growing first. There is no removal of a single player, so a free slot reliably ends a search.
 */
#include "server/rank/PlayerTable.h"

#include <bit>

namespace mtserver {
namespace {

// Store ids are consecutive, so the id itself spreads them best (and keeps them in order).
std::size_t Mix(PlayerId playerId) { return static_cast<std::size_t>(playerId); }

// At most three quarters full.
std::size_t SlotsFor(std::size_t players) { return players + players / 3 + 1; }

}  // namespace

std::size_t PlayerTable::SlotOf(PlayerId playerId) const {
  // The slot count is a power of two, so the mask acts as a modulo. With 16 slots, ids 1 and 17
  // both start at slot 1, and the later one moves on to slot 2.
  const std::size_t mask = slots.size() - 1;
  std::size_t slot = Mix(playerId) & mask;
  while (slots[slot].playerId != 0 && slots[slot].playerId != playerId) slot = (slot + 1) & mask;
  return slot;
}

// The pointer leads into the slot array, so it must not be used after a Put, Reserve or Clear.
const ScoreEntry* PlayerTable::Find(PlayerId playerId) const {
  if (slots.empty()) return nullptr;
  const ScoreEntry& slot = slots[SlotOf(playerId)];
  return slot.playerId == playerId ? &slot : nullptr;
}

void PlayerTable::Put(const ScoreEntry& entry) {
  // The 12th player needs 12 + 4 + 1 = 17 slots, more than 16, so Grow is asked for 34 and makes
  // 64.
  if (SlotsFor(used + 1) > slots.size()) Grow(SlotsFor(used + 1) * 2);
  ScoreEntry& slot = slots[SlotOf(entry.playerId)];
  if (slot.playerId == 0) ++used;
  slot = entry;
}

void PlayerTable::Reserve(std::size_t count) {
  if (SlotsFor(count) > slots.size()) Grow(SlotsFor(count));
}

void PlayerTable::Clear() {
  slots.clear();
  used = 0;
}

void PlayerTable::Grow(std::size_t minimumSlots) {
  std::vector<ScoreEntry> old = std::move(slots);
  slots.assign(std::bit_ceil(std::max<std::size_t>(minimumSlots, 16)), ScoreEntry{});
  // A new mask changes where ids belong, so entries are placed again rather than copied slot by
  // slot.
  for (const ScoreEntry& entry : old) {
    if (entry.playerId != 0) slots[SlotOf(entry.playerId)] = entry;
  }
}

}  // namespace mtserver
