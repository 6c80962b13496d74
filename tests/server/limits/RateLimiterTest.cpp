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

// The window slides: a budget spent in the second half of one hour (or minute) is still spent
// just after the clock turns to the next one, until the period since the first has passed.
TEST(RateLimiter, TheWindowSlidesAcrossTheTopOfTheHourAndTheMinute) {
  struct Case {
    std::int64_t count, period;
  };
  for (const Case& c : {Case{60, 3600}, Case{5, 3600}, Case{30, 60}, Case{2, 1}}) {
    SCOPED_TRACE(std::to_string(c.count) + " per " + std::to_string(c.period) + " s");
    RateLimiter limiter(c.count, c.period);
    ASSERT_EQ(Start % (c.period * Second), 0) << "Start is the top of a period";
    // The first at half past, the rest packed just before the top of the next period.
    const Micros first = Start + c.period * Second / 2;
    ASSERT_FALSE(limiter.Take("a", first));
    for (std::int64_t i = 1; i < c.count; ++i) ASSERT_FALSE(limiter.Take("a", Start + c.period * Second - i)) << i;
    const Micros top = Start + c.period * Second;
    EXPECT_TRUE(limiter.Take("a", top)) << "the clock turned, but the window holds them all";
    EXPECT_TRUE(limiter.Take("a", top + c.period * Second / 2 - 1)) << "just under a period after the first";
    EXPECT_FALSE(limiter.Take("a", first + c.period * Second)) << "a period after the first";
    EXPECT_TRUE(limiter.Take("a", first + c.period * Second)) << "the rest are still in the window";
  }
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
