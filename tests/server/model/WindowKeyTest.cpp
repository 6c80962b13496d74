/*
 * Pins how a moment in microseconds maps to the start, in seconds, of the week, day or all-time
 * window holding it.
 */
#include "server/model/WindowKey.h"

#include <gtest/gtest.h>

namespace mtserver {
namespace {

constexpr Micros Second = 1'000'000;
// 2026-12-28 00:00:00 UTC, a Monday.
constexpr std::int64_t Monday = 1'798'416'000;

TEST(WindowKey, WeeksStartOnMondayAndDaysAtMidnightUtc) {
  struct Case {
    std::int64_t at;
    std::int64_t week;
    std::int64_t day;
  };
  // Negative times must round down: dividing -1 by 86'400 with truncation would give day 0, not
  // the day starting at -86'400.
  const Case cases[] = {
      {Monday, Monday, Monday},
      {Monday - 1, Monday - 7 * 86'400, Monday - 86'400},      // Sunday 23:59:59
      {Monday + 86'400 * 6 + 86'399, Monday, Monday + 86'400 * 6},
      {Monday + 86'400 * 7, Monday + 86'400 * 7, Monday + 86'400 * 7},
      {0, -3 * 86'400, 0},                                    // 1970-01-01 was a Thursday
      {-1, -3 * 86'400, -86'400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowKey::At("B", Period::Week, c.at * Second).start, c.week) << c.at;
    EXPECT_EQ(WindowKey::At("B", Period::Day, c.at * Second).start, c.day) << c.at;
    EXPECT_EQ(WindowKey::At("B", Period::All, c.at * Second).start, 0);
  }
  // The end is the first second of the next week, where the fourth case already starts a new
  // window.
  EXPECT_EQ(WindowKey::At("B", Period::Week, Monday * Second).End(), Monday + 7 * 86'400);
}

}  // namespace
}  // namespace mtserver
