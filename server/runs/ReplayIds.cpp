#include "server/runs/ReplayIds.h"

#include <mutex>

namespace mtserver {

void ReplayIds::Put(PlayerId player, Score score, const std::string& runId) {
  std::unique_lock guard(lock);
  runs.try_emplace(Key{player, score}, runId);
}

std::optional<std::string> ReplayIds::Find(PlayerId player, Score score) const {
  std::shared_lock guard(lock);
  auto found = runs.find(Key{player, score});
  if (found == runs.end()) return std::nullopt;
  return found->second;
}

}  // namespace mtserver
