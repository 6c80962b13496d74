/*
 * Checks that random draws repeat for a given seed and stay inside their bounds. Random is used
 * through static calls, so its sequence carries on from whatever ran before; tests that depend on
 * particular draws call InitState first.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"

namespace mt {
namespace {

TEST(RandomTest, TheSameSeedGivesTheSameDraws) {
  Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
  Random::InitState(42);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), first[static_cast<std::size_t>(i)]);
  Random::InitState(43);
  std::vector<int> other;
  for (int i = 0; i < 20; ++i) other.push_back(Random::Range(0, 1000));
  EXPECT_NE(first, other);
}

TEST(RandomTest, IntegerRangeIncludesMinAndExcludesMax) {
  Random::InitState(7);
  std::set<int> seen;
  // With 2000 draws over ten values, a missing value means a wrong range, not bad luck.
  for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(0, 10));
  EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(RandomTest, EmptyOrReversedIntegerRangeGivesMin) {
  struct Case {
    int min, max;
  };
  // The result is min even when max lies below it: 5..2 gives 5.
  for (Case c : {Case{0, 0}, Case{3, 3}, Case{5, 2}, Case{0, -4}}) {
    EXPECT_EQ(Random::Range(c.min, c.max), c.min) << c.min << ".." << c.max;
  }
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
  Random::InitState(9);
  float low = 10, high = -10;
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Range(-2.0f, 3.0f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GE(low, -2.0f);
  EXPECT_LE(high, 3.0f);
  // The lowest 0.1 of a range 5 wide should catch about 100 of 5000 draws, so both ends must be
  // approached.
  EXPECT_LT(low, -1.9f);
  EXPECT_GT(high, 2.9f);
}

}  // namespace
}  // namespace mt
