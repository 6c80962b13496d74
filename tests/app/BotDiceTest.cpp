/*
 * Checks that the bot's dice give well spread, repeatable rolls in [0, 1) for ordinary and extreme
 * seeds.
 */
#include "app/BotDice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

namespace mergetide {
namespace {

TEST(BotDiceTest, EverySeedRollsALivelySpreadIncludingTheOnesThatOnceStuckAtZero) {
  const std::uint64_t seeds[] = {0, 1, 2, 1018231460777725123ULL, 1ULL << 63,
                                 std::numeric_limits<std::uint64_t>::max(), 0x9e3779b97f4a7c15ULL};
  for (std::uint64_t seed : seeds) {
    SCOPED_TRACE(seed);
    BotDice dice(seed);
    EXPECT_NE(dice.state(), 0u);
    std::set<float> seen;
    int low = 0;
    for (int i = 0; i < 1000; ++i) {
      const float roll = dice.Roll();
      ASSERT_GE(roll, 0.0f);
      ASSERT_LT(roll, 1.0f);
      seen.insert(roll);
      low += roll < 0.5f;
    }
    // Of 1000 rolls up to 9 may repeat an earlier value, and between 401 and 599 must fall below
    // one half.
    EXPECT_GT(seen.size(), 990u);
    EXPECT_GT(low, 400);
    EXPECT_LT(low, 600);
  }
}

TEST(BotDiceTest, TheSameSeedRollsTheSameAndNeighbouringSeedsDiffer) {
  BotDice a(42), b(42), c(43);
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    const float x = a.Roll();
    EXPECT_EQ(x, b.Roll());
    same += x == c.Roll();
  }
  // Different sequences may still coincide by chance, so two equal rolls in 100 are tolerated.
  EXPECT_LT(same, 3);
}

}  // namespace
}  // namespace mergetide
