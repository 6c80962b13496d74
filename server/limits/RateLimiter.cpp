/*
 * Keeps a sliding window per key from the moments of its latest events. Blocked and Take pick the
 * key's shard, lock it and let Wait judge the ring; only Take then stores the moment and, once the
 * shard has grown enough, sweeps out expired keys. Wait and Newest take no lock themselves, so
 * their caller must hold the shard's.
 */
#include "server/limits/RateLimiter.h"

#include <algorithm>
#include <functional>

namespace mtserver {

RateLimiter::RateLimiter(std::int64_t count, std::int64_t periodSeconds) {
  if (count > 0 && periodSeconds > 0) {
    this->count = static_cast<std::size_t>(count);
    period = periodSeconds * 1'000'000;
  }
}

RateLimiter::Shard& RateLimiter::ShardOf(const std::string& key) const {
  return shards[std::hash<std::string>{}(key) % ShardCount];
}

std::optional<std::int64_t> RateLimiter::Wait(const Events& events, Micros now) const {
  if (events.moments.size() < count) return std::nullopt;
  // Full: the oldest of the last `count` events must have left the window.
  const Micros allowedFrom = events.moments[events.next] + period;
  if (allowedFrom <= now) return std::nullopt;
  // Rounds up to whole seconds: 500,000 microseconds left give 1,499,999 / 1,000,000 = 1, where
  // plain division would give 0.
  return (allowedFrom - now + 999'999) / 1'000'000;
}

Micros RateLimiter::Newest(const Events& events) const {
  if (events.moments.size() < count) return events.moments.back();
  // In a full ring the newest sits just before the oldest; adding `count` first keeps the unsigned
  // index from wrapping below 0: count 3 and next 0 give 2.
  return events.moments[(events.next + count - 1) % count];
}

std::optional<std::int64_t> RateLimiter::Blocked(const std::string& key, Micros now) const {
  if (!On()) return std::nullopt;
  Shard& shard = ShardOf(key);
  std::lock_guard guard(shard.lock);
  auto found = shard.keys.find(key);
  return found == shard.keys.end() ? std::nullopt : Wait(found->second, now);
}

std::optional<std::int64_t> RateLimiter::Take(const std::string& key, Micros now) {
  if (!On()) return std::nullopt;
  Shard& shard = ShardOf(key);
  std::lock_guard guard(shard.lock);
  Events& events = shard.keys[key];
  if (auto wait = Wait(events, now)) return wait;
  if (events.moments.size() < count) {
    events.moments.push_back(now);
  } else {
    events.moments[events.next] = now;
    events.next = (events.next + 1) % count;
  }
  if (shard.keys.size() >= shard.sweepAt) {
    // Runs after the event is stored, so a key created by this call already has a moment for
    // Newest to read.
    std::erase_if(shard.keys, [&](const auto& item) { return Newest(item.second) + period <= now; });
    // With 3000 keys left the next sweep waits for 6000, so a shard full of live keys is not
    // scanned on each Take.
    shard.sweepAt = std::max<std::size_t>(1024, shard.keys.size() * 2);
  }
  return std::nullopt;
}

}  // namespace mtserver
