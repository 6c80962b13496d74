#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/model/Ids.h"

namespace mtserver {

/// Player names kept in memory for the lists, so the top page (the same fifty names over
/// and over) does not ask the store each time. It holds what the store said or was last
/// told by a rename of this process; at most `MaxPerShard` names a shard, a full shard is
/// emptied and fills again. Thread-safe: sharded, a lock each.
class NameCache {
 public:
  /// The most names one shard holds.
  static constexpr std::size_t MaxPerShard = 1 << 16;

  /// The name of `playerId`, when known.
  std::optional<std::string> Find(PlayerId playerId) const;
  /// Remembers the name of `playerId`.
  void Put(PlayerId playerId, const std::string& name);

 private:
  struct Shard {
    mutable std::mutex lock;  // guards `names`
    std::unordered_map<PlayerId, std::string> names;
  };
  static constexpr std::size_t ShardCount = 32;

  Shard& ShardOf(PlayerId playerId) const { return shards[static_cast<std::size_t>(playerId) % ShardCount]; }

  mutable std::array<Shard, ShardCount> shards;
};

}  // namespace mtserver
