#include "server/limits/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace mtserver {

RateLimiter::RateLimiter(std::int64_t count, std::int64_t periodSeconds) {
  if (count > 0 && periodSeconds > 0) {
    interval = periodSeconds * 1'000'000 / count;
    tolerance = interval * (count - 1);
  }
}

RateLimiter::Shard& RateLimiter::ShardOf(const std::string& key) const {
  return shards[std::hash<std::string>{}(key) % ShardCount];
}

std::optional<std::int64_t> RateLimiter::Wait(Micros ready, Micros now) const {
  const Micros allowedFrom = ready - tolerance;
  if (allowedFrom <= now) return std::nullopt;
  return (allowedFrom - now + 999'999) / 1'000'000;
}

std::optional<std::int64_t> RateLimiter::Blocked(const std::string& key, Micros now) const {
  if (!On()) return std::nullopt;
  Shard& shard = ShardOf(key);
  std::lock_guard guard(shard.lock);
  auto found = shard.ready.find(key);
  return found == shard.ready.end() ? std::nullopt : Wait(found->second, now);
}

std::optional<std::int64_t> RateLimiter::Take(const std::string& key, Micros now) {
  if (!On()) return std::nullopt;
  Shard& shard = ShardOf(key);
  std::lock_guard guard(shard.lock);
  auto [slot, added] = shard.ready.try_emplace(key, now);
  if (!added) {
    if (auto wait = Wait(slot->second, now)) return wait;
  }
  slot->second = std::max(slot->second, now) + interval;
  if (shard.ready.size() >= shard.sweepAt) {
    // A key whose time has passed has a full bucket, the same as a key never seen.
    std::erase_if(shard.ready, [&](const auto& item) { return item.second <= now; });
    shard.sweepAt = std::max<std::size_t>(1024, shard.ready.size() * 2);
  }
  return std::nullopt;
}

}  // namespace mtserver
