#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "server/model/Ids.h"

namespace mtserver {

/// The order replay checks are taken in, so that one player's uploads cannot hold another's
/// back by more than one check. The rule, which every place that takes runs to check keeps:
///   the next run is the oldest waiting run of the player whose last check was taken longest
///   ago — a player never taken yet before everyone, ties by the oldest waiting run.
/// So players take turns, one run each, and a player with a hundred uploads waiting delays a
/// newcomer by at most the one check under way per checker. Not thread-safe (VerifyPool holds
/// its lock around it).
class FairQueue {
 public:
  /// Puts `run` of `player` at the back of that player's runs.
  void Push(PlayerId player, const std::string& run);
  /// Takes the next run by the rule; nothing when none waits.
  std::optional<std::string> Pop();
  /// Runs waiting.
  std::size_t Size() const { return size; }
  /// True when none waits.
  bool Empty() const { return size == 0; }

 private:
  struct Waiting {
    std::deque<std::pair<std::uint64_t, std::string>> runs;  // (arrival, run id), oldest first
    std::uint64_t lastTurn = 0;                             // 0: never taken
  };
  // (last turn, arrival of the oldest waiting run, player): the smallest goes next.
  using Key = std::tuple<std::uint64_t, std::uint64_t, PlayerId>;

  std::unordered_map<PlayerId, Waiting> players;  // everyone who uploaded since the start
  std::map<Key, PlayerId> order;  // players with runs waiting
  std::uint64_t arrivals = 0;
  std::uint64_t turns = 0;
  std::size_t size = 0;
};

}  // namespace mtserver
