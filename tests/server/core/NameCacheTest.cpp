/*
 * Checks the two ways a cached player name is lost: by age, measured from the time passed to Put,
 * and by its shard filling up.
 */
#include "server/core/NameCache.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

TEST(NameCache, ANameIsTrustedForAMinuteThenAskedForAgain) {
  NameCache cache;
  cache.Put(7, "Ann", 1'000);
  // The limit is inclusive: a name exactly MaxAgeMicros old is still returned, and one microsecond
  // more loses it.
  EXPECT_EQ(cache.Find(7, 1'000 + NameCache::MaxAgeMicros), "Ann");
  EXPECT_FALSE(cache.Find(7, 1'000 + NameCache::MaxAgeMicros + 1)) << "a rename elsewhere would show now";
  EXPECT_FALSE(cache.Find(8, 1'000));
  cache.Put(7, "Bea", 5'000);
  EXPECT_EQ(cache.Find(7, 5'000), "Bea");
}

TEST(NameCache, StaysBoundedAndKeepsWorkingWhenFull) {
  NameCache cache;
  // Ids 32 apart share a shard: one more than it holds empties it.
  const PlayerId count = static_cast<PlayerId>(NameCache::MaxPerShard) + 1;
  // The ids are 32, 64, 96 and so on. The last Put finds the shard full, clears it and then stores
  // its own name.
  for (PlayerId i = 1; i <= count; ++i) cache.Put(i * 32, "P" + std::to_string(i), 0);
  EXPECT_EQ(cache.Find(count * 32, 0), "P" + std::to_string(count)) << "the last one put is there";
  EXPECT_FALSE(cache.Find(32, 0)) << "the full shard was emptied";
  cache.Put(5, "Other shard", 0);
  EXPECT_EQ(cache.Find(5, 0), "Other shard");
}

}  // namespace
}  // namespace mtserver
