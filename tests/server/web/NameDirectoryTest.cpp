/*
 * Checks the in-memory table of player names: which write wins, and what a search finds and in
 * which order.
 */
#include "server/web/NameDirectory.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

TEST(NameDirectory, RenamesWinOverLateReadsAndSurviveCompaction) {
  NameDirectory cache;
  cache.Put(3, "Alice");
  // A name read from the store may be older than a rename, so it fills a gap but never replaces.
  cache.PutIfAbsent(3, "stale read");
  EXPECT_EQ(cache.Find(3), "Alice");
  EXPECT_EQ(cache.Find(4), std::nullopt);
  EXPECT_EQ(cache.Find(0), std::nullopt);
  cache.PutIfAbsent(4, "Bob");
  // Enough renames to make the buffer compact itself several times.
  for (int i = 0; i < 200'000; ++i) cache.Put(3, "Alice the " + std::to_string(i));
  EXPECT_EQ(cache.Find(3), "Alice the 199999");
  // Compaction for player 3 must not lose other players' names.
  EXPECT_EQ(cache.Find(4), "Bob");
  EXPECT_EQ(cache.Size(), 2u);
}

TEST(NameDirectory, SearchPutsWholeNamesFirstAndIgnoresAsciiCase) {
  NameDirectory cache;
  cache.Put(1, "Annabel");
  cache.Put(2, "ANNA");
  cache.Put(3, "Hanna");
  cache.Put(4, "Bob");
  cache.Put(5, "안나");
  // ANNA is the whole name and leads, though Annabel has the lower id.
  const auto found = cache.Search("anna", 10);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].playerId, 2);
  EXPECT_EQ(found[1].playerId, 1);
  EXPECT_EQ(found[2].playerId, 3);
  EXPECT_EQ(cache.Search("안나", 10).size(), 1u);
  EXPECT_EQ(cache.Search("anna", 2).size(), 2u);
  EXPECT_TRUE(cache.Search("", 10).empty());
}

}  // namespace
}  // namespace mtserver
