#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/model/Ids.h"
#include "server/model/ScoreEntry.h"

namespace mtserver {

/// Each player's entry in one window, found by player id: an open-addressing hash table
/// with linear probing (24 bytes a slot, at most three quarters full), so ten million
/// players take 400 MB rather than the two gigabytes a node-based map would. Player ids are
/// handed out one after another by the store, so an id is its own hash: ids land in slots
/// in order, without collisions while they fit, and a table filled in id order is written
/// front to back. Player ids are 1 or more; id 0 marks a free slot. Not thread-safe: its
/// WindowRanking's lock guards it.
class PlayerTable {
 public:
  /// The entry of `playerId`, or nullptr when the player has none.
  const ScoreEntry* Find(PlayerId playerId) const;
  /// Sets the entry of `entry.playerId` (adding or replacing it).
  void Put(const ScoreEntry& entry);
  /// How many players the table holds.
  std::size_t Size() const { return used; }
  /// Makes room for `count` players without growing again.
  void Reserve(std::size_t count);
  /// Forgets every player.
  void Clear();

 private:
  std::size_t SlotOf(PlayerId playerId) const;
  void Grow(std::size_t minimumSlots);

  std::vector<ScoreEntry> slots;
  std::size_t used = 0;
};

}  // namespace mtserver
