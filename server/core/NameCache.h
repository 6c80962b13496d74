#pragma once

#include <array>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/model/Ids.h"

namespace mtserver {

/// Player names kept in memory for the lists, so the top page (the same fifty names over
/// and over) does not ask the store each time. It holds what the store said or what a
/// rename through this process set, each for at most `MaxAgeMicros` (so with several
/// server processes on one store a rename made elsewhere shows here within a minute); at
/// most `MaxPerShard` names a shard, a full shard is emptied and fills again. The time is
/// passed in (the server's Clock). Thread-safe: sharded, a lock each.
class NameCache {
 public:
  /// The most names one shard holds.
  static constexpr std::size_t MaxPerShard = 1 << 16;
  /// How long a name is trusted.
  static constexpr Micros MaxAgeMicros = 60'000'000;

  /// The name of `playerId`, when known and at most MaxAgeMicros old at `now`.
  std::optional<std::string> Find(PlayerId playerId, Micros now) const;
  /// As Find, with the moment the name was stored.
  std::optional<std::pair<std::string, Micros>> FindStored(PlayerId playerId, Micros now) const;
  /// Remembers the name of `playerId`, as of `now`.
  void Put(PlayerId playerId, const std::string& name, Micros now);

 private:
  struct Shard {
    mutable std::mutex lock;  // guards `names`
    std::unordered_map<PlayerId, std::pair<std::string, Micros>> names;  // name, when stored
  };
  static constexpr std::size_t ShardCount = 32;

  Shard& ShardOf(PlayerId playerId) const { return shards[static_cast<std::size_t>(playerId) % ShardCount]; }

  mutable std::array<Shard, ShardCount> shards;
};

}  // namespace mtserver
