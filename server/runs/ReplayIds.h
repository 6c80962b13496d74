#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/model/Ids.h"

namespace mtserver {

/// Which verified run reached a player's score: a board row (player, score) shows the
/// replay of the first verified run of that player with that score. Filled from the run
/// store at start and kept current as runs are verified. Thread-safe.
class ReplayIds {
 public:
  /// Notes that run `runId` of `player` was verified with `score` (a run already noted for
  /// that score stays).
  void Put(PlayerId player, Score score, const std::string& runId);
  /// The run whose replay reached `score` for `player`, if any.
  std::optional<std::string> Find(PlayerId player, Score score) const;
  /// Find for each (player, score) of `rows`, in order, under one read lock.
  std::vector<std::optional<std::string>> FindMany(const std::vector<std::pair<PlayerId, Score>>& rows) const;
  /// A number that grows whenever a run is noted (pages kept whole are good while it stays).
  std::uint64_t Version() const { return version.load(std::memory_order_acquire); }

 private:
  struct Key {
    PlayerId player;
    Score score;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<PlayerId>()(key.player) * 1'000'003u ^ std::hash<Score>()(key.score);
    }
  };

  mutable std::shared_mutex lock;
  std::unordered_map<Key, std::string, KeyHash> runs;
  std::atomic<std::uint64_t> version{0};
};

}  // namespace mtserver
