#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/model/Ids.h"
#include "server/store/StoreRecords.h"

namespace mtserver {

/// Every known player's name in memory, so a page names its rows without asking the store.
/// Player ids are handed out one after another by the store, so the table is a vector
/// indexed by id holding where the name lies in one text buffer (8 bytes a player plus the
/// name's bytes); a rename appends the new name and the old bytes stay until the buffer is
/// compacted. Ids above MaxId are not kept (the store answers for them).
/// Thread-safe: one reader-writer lock guards it all.
class NameDirectory {
 public:
  /// The highest id kept.
  static constexpr PlayerId MaxId = PlayerId{1} << 32;
  /// The longest name kept, in bytes (32 code points of at most 4 bytes).
  static constexpr std::size_t MaxNameBytes = 128;

  /// The name of `playerId`, or nothing when it is not cached.
  std::optional<std::string> Find(PlayerId playerId) const;
  /// The names of those of `ids` it holds, under one read lock, as (id, name) in the order of `ids`.
  std::vector<PlayerName> FindMany(const std::vector<PlayerId>& ids) const;
  /// Sets the name of `playerId` (a rename, or a new player). A name it already holds costs
  /// only a read lock, so names read again and again never wait for a write lock.
  void Put(PlayerId playerId, std::string_view name);
  /// Sets the name of `playerId` only when none is cached yet; for reads from the store,
  /// which must not undo a rename that landed while they ran.
  void PutIfAbsent(PlayerId playerId, std::string_view name);
  /// Sets many names under one write lock (taken only when one of them is new or changed);
  /// with `onlyAbsent`, as PutIfAbsent does.
  void PutMany(const std::vector<PlayerName>& players, bool onlyAbsent);
  /// Up to `limit` players whose names hold `query` (ASCII letters compared without case),
  /// in id order; those whose names equal it (so compared) come first.
  std::vector<PlayerName> Search(std::string_view query, std::size_t limit) const;
  /// How many players are cached.
  std::size_t Size() const;
  /// A number that grows whenever a name is added or changed (pages kept whole are good
  /// while it stays).
  std::uint64_t Version() const { return version.load(std::memory_order_acquire); }

 private:
  // A name's place: offset into `text` in the low 56 bits, length in the high 8.
  using Span = std::uint64_t;
  void PutLocked(PlayerId playerId, std::string_view name);
  std::string_view NameAt(Span span) const;

  mutable std::shared_mutex lock;
  std::vector<Span> spans;  // by id; 0: not cached (a cached name is never empty)
  std::string text;
  std::size_t count = 0;
  std::size_t deadBytes = 0;
  std::atomic<std::uint64_t> version{0};
};

}  // namespace mtserver
