#include <gtest/gtest.h>

#include <vector>

#include "app/replay/ReplayCaps.h"

namespace mergetide {
namespace {

// A replay of one-second frames after a one-frame lead-in, the pointer held in the frames
// just before each drop at the given seconds of play, running `length` seconds in all.
Replay Played(double length, const std::vector<double>& dropsAt) {
  Replay replay;
  replay.leadIn = 1;
  replay.frames.push_back(ReplayFrame{});
  for (int second = 1; second <= static_cast<int>(length); ++second) {
    ReplayFrame frame;
    frame.seconds = 1;
    for (double drop : dropsAt) frame.held = frame.held || second == static_cast<int>(drop) - 1;
    replay.frames.push_back(frame);
  }
  return replay;
}

TEST(ReplayCapsTest, AReplayPastFourHoursOrHalfAnHourWithoutADropIsRefusedUnplayed) {
  constexpr double Hour = 3600, HalfHour = 1800;
  // Drops every 20 minutes, so only the length decides, and the other way round.
  std::vector<double> everyTwentyMinutes;
  for (double at = 1200; at < 5 * Hour; at += 1200) everyTwentyMinutes.push_back(at);
  struct Case {
    const char* what;
    Replay replay;
    bool refused;
  };
  const std::vector<Case> cases = {
      {"four hours to the second", Played(4 * Hour, everyTwentyMinutes), false},
      {"a second past four hours", Played(4 * Hour + 1, everyTwentyMinutes), true},
      {"half an hour between two drops", Played(2 * HalfHour + 600, {600, 600 + HalfHour}), false},
      {"a second more between two drops", Played(2 * HalfHour + 600, {600, 601 + HalfHour}), true},
      {"half an hour and a second before the first drop", Played(HalfHour + 10, {HalfHour + 2}), true},
      {"half an hour and a second after the last drop", Played(HalfHour + 11, {10}), true},
      {"a short game with no drop at all", Played(60, {}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReplayCaps::Refusal(c.replay).has_value(), c.refused) << c.what;
  }
}

}  // namespace
}  // namespace mergetide
