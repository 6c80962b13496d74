#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "server/model/Ids.h"

namespace mtserver {

/// A per-key limit of `count` events per `periodSeconds`, as a generic cell rate
/// (GCRA: the token bucket kept as one time per key): a key may spend up to `count` events at
/// once, then one each `periodSeconds / count`. `count` 0 switches the limit off.
/// The time is always passed in (from the server's Clock). Thread-safe; keys are kept in
/// shards with a lock each, and keys whose bucket is full again are swept away.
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
  bool On() const { return interval > 0; }

 private:
  struct Shard {
    mutable std::mutex lock;  // guards the two below
    std::unordered_map<std::string, Micros> ready;  // the "theoretical arrival time" of each key
    std::size_t sweepAt = 1024;
  };
  static constexpr std::size_t ShardCount = 16;

  Shard& ShardOf(const std::string& key) const;
  std::optional<std::int64_t> Wait(Micros ready, Micros now) const;

  Micros interval = 0;   // time one event costs
  Micros tolerance = 0;  // how far ahead of now a key may run: (count - 1) intervals
  mutable std::array<Shard, ShardCount> shards;
};

}  // namespace mtserver
