#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/model/Ids.h"

namespace mtserver {

/// A per-key limit of at most `count` events in any `periodSeconds` (a sliding window, kept
/// as the moments of each key's last `count` events), so "60 an hour" never lets a 61st
/// through inside any hour. `count` 0 switches the limit off. The time is always passed
/// in (from the server's Clock). Thread-safe: keys are kept in shards with a lock each, and
/// a key whose last event left the window is swept away (as good as never seen).
class RateLimiter {
 public:
  /// A limit of `count` events per `periodSeconds`.
  RateLimiter(std::int64_t count, std::int64_t periodSeconds);

  /// Nothing when `key` may have an event at `now`; else the whole seconds until it may.
  /// Counts nothing.
  std::optional<std::int64_t> Blocked(const std::string& key, Micros now) const;
  /// Counts an event for `key` at `now` when allowed (nothing returned); when not, counts
  /// nothing and returns the whole seconds until one is allowed.
  std::optional<std::int64_t> Take(const std::string& key, Micros now);
  /// False when the limit is switched off.
  bool On() const { return count > 0; }

 private:
  // The moments of a key's last events: a ring of at most `count`, `next` the oldest when full.
  struct Events {
    std::vector<Micros> moments;
    std::size_t next = 0;
  };
  struct Shard {
    mutable std::mutex lock;  // guards the two below
    std::unordered_map<std::string, Events> keys;
    std::size_t sweepAt = 1024;
  };
  static constexpr std::size_t ShardCount = 16;

  Shard& ShardOf(const std::string& key) const;
  std::optional<std::int64_t> Wait(const Events& events, Micros now) const;
  Micros Newest(const Events& events) const;

  std::size_t count = 0;
  Micros period = 0;
  mutable std::array<Shard, ShardCount> shards;
};

}  // namespace mtserver
