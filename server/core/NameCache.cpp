#include "server/core/NameCache.h"

namespace mtserver {

std::optional<std::string> NameCache::Find(PlayerId playerId) const {
  Shard& shard = ShardOf(playerId);
  std::lock_guard guard(shard.lock);
  auto found = shard.names.find(playerId);
  if (found == shard.names.end()) return std::nullopt;
  return found->second;
}

void NameCache::Put(PlayerId playerId, const std::string& name) {
  Shard& shard = ShardOf(playerId);
  std::lock_guard guard(shard.lock);
  if (shard.names.size() >= MaxPerShard && shard.names.find(playerId) == shard.names.end()) shard.names.clear();
  shard.names[playerId] = name;
}

}  // namespace mtserver
