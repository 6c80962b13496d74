#include "server/limits/AbuseLimits.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

constexpr Micros Second = 1'000'000;
constexpr Micros Start = 1'800'000'000 * Second;

TEST(RateLimiter, AllowsTheCountInAnyPeriodAndSaysHowLongToWait) {
  RateLimiter limiter(30, 60);  // 30 a minute
  for (int i = 0; i < 29; ++i) ASSERT_FALSE(limiter.Take("a", Start + i * Second)) << i;
  ASSERT_FALSE(limiter.Take("a", Start + 50 * Second)) << "the thirtieth";
  EXPECT_EQ(limiter.Blocked("a", Start + 50 * Second), 10);
  EXPECT_EQ(limiter.Take("a", Start + 50 * Second), 10) << "the first has 10 s left in the window";
  EXPECT_EQ(limiter.Take("a", Start + 60 * Second - 1), 1) << "just under a minute after the first";
  EXPECT_FALSE(limiter.Take("a", Start + 60 * Second)) << "the first has left the window";
  EXPECT_TRUE(limiter.Take("a", Start + 60 * Second)) << "but the second has not";
  EXPECT_FALSE(limiter.Take("b", Start)) << "each key has its own";
}

TEST(RateLimiter, ZeroSwitchesItOff) {
  RateLimiter limiter(0, 60);
  for (int i = 0; i < 1000; ++i) ASSERT_FALSE(limiter.Take("a", Start));
  EXPECT_FALSE(limiter.On());
}

TEST(RateLimiter, ForgottenKeysComeBackWithAFullBucket) {
  RateLimiter limiter(1, 10);
  for (int key = 0; key < 5000; ++key) ASSERT_FALSE(limiter.Take(std::to_string(key), Start));
  // Long after: the sweep may have forgotten them, which must look the same as a full bucket.
  for (int key = 0; key < 5000; ++key) ASSERT_FALSE(limiter.Take(std::to_string(key), Start + 20 * Second));
  EXPECT_TRUE(limiter.Take("0", Start + 20 * Second));
}

TEST(AbuseLimits, SubmitsNeedBothTheIntervalAndTheHourlyCount) {
  AbuseLimits limits(AbuseSettings{2, 3, 30, 0, 0});
  Micros now = Start;
  EXPECT_FALSE(limits.TakeSubmit(1, now));
  EXPECT_EQ(limits.TakeSubmit(1, now + Second), 1) << "inside the 2 s interval";
  EXPECT_FALSE(limits.TakeSubmit(1, now += 2 * Second));
  EXPECT_FALSE(limits.TakeSubmit(1, now += 2 * Second));
  // Three in the hour used: the next waits for the hourly bucket, not the interval.
  const auto wait = limits.TakeSubmit(1, now += 2 * Second);
  ASSERT_TRUE(wait);
  EXPECT_GT(*wait, 2);
  EXPECT_EQ(limits.SubmitBlocked(1, now), wait);
  EXPECT_FALSE(limits.TakeSubmit(2, now)) << "another player";
}

}  // namespace
}  // namespace mtserver
