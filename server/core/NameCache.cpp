/*
 * Looks names up and stores them under the lock of the one shard their id falls in; Find is
 * FindStored without the time.
 */
#include "server/core/NameCache.h"

namespace mtserver {

std::optional<std::string> NameCache::Find(PlayerId playerId, Micros now) const {
  auto stored = FindStored(playerId, now);
  if (!stored) return std::nullopt;
  return std::move(stored->first);
}

std::optional<std::pair<std::string, Micros>> NameCache::FindStored(PlayerId playerId, Micros now) const {
  Shard& shard = ShardOf(playerId);
  std::lock_guard guard(shard.lock);
  auto found = shard.names.find(playerId);
  // An entry exactly MaxAgeMicros old still counts; an older one stays in the map until Put
  // overwrites it or empties the shard.
  if (found == shard.names.end() || now - found->second.second > MaxAgeMicros) return std::nullopt;
  return found->second;
}

void NameCache::Put(PlayerId playerId, const std::string& name, Micros now) {
  Shard& shard = ShardOf(playerId);
  std::lock_guard guard(shard.lock);
  // Refreshing an id that a full shard already holds empties nothing; only a new id does.
  if (shard.names.size() >= MaxPerShard && shard.names.find(playerId) == shard.names.end()) shard.names.clear();
  shard.names[playerId] = {name, now};
}

}  // namespace mtserver
