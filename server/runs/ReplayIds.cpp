/*
 * Maps a player and score to the first run noted for that pair, behind a shared lock: lookups run
 * side by side, while an insert holds the lock alone.
 */
#include "server/runs/ReplayIds.h"

#include <mutex>

namespace mtserver {

void ReplayIds::Put(PlayerId player, Score score, const std::string& runId) {
  std::unique_lock guard(lock);
  // try_emplace leaves an existing entry alone, so a repeated pair keeps its first run id and the
  // version stays put.
  if (runs.try_emplace(Key{player, score}, runId).second) version.fetch_add(1, std::memory_order_acq_rel);
}

std::optional<std::string> ReplayIds::Find(PlayerId player, Score score) const {
  std::shared_lock guard(lock);
  auto found = runs.find(Key{player, score});
  if (found == runs.end()) return std::nullopt;
  return found->second;
}

std::vector<std::optional<std::string>> ReplayIds::FindMany(const std::vector<std::pair<PlayerId, Score>>& rows) const {
  std::vector<std::optional<std::string>> found(rows.size());
  std::shared_lock guard(lock);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    auto run = runs.find(Key{rows[i].first, rows[i].second});
    if (run != runs.end()) found[i] = run->second;
  }
  return found;
}

}  // namespace mtserver
