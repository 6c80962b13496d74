/*
 * Works out which window a moment falls in, when that window ends and how its key hashes. At turns
 * microseconds into a UTC day number and steps back to the window's first day. End adds the
 * window's length to that start, in seconds, not Micros.
 */
#include "server/model/WindowKey.h"

#include <limits>

namespace mtserver {
namespace {

constexpr std::int64_t SecondsPerDay = 86'400;

// Floor division, so moments before 1970 fall in the right window too.
std::int64_t FloorDiv(std::int64_t value, std::int64_t by) {
  std::int64_t quotient = value / by;
  // Division rounds toward zero: -1 / 1'000'000 gives 0 with remainder -1, so the quotient is
  // lowered to -1.
  return (value % by != 0 && (value < 0) != (by < 0)) ? quotient - 1 : quotient;
}

}  // namespace

WindowKey WindowKey::At(std::string board, Period period, Micros now) {
  WindowKey key{std::move(board), period, 0};
  const std::int64_t day = FloorDiv(FloorDiv(now, 1'000'000), SecondsPerDay);
  switch (period) {
    case Period::All: break;
    case Period::Day: key.start = day * SecondsPerDay; break;
    case Period::Week: {
      // 1970-01-01 was a Thursday: day 0 is weekday 3 counting Monday as 0.
      const std::int64_t weekday = ((day + 3) % 7 + 7) % 7;
      // Day 0 has weekday 3, so its week starts at day -3, Monday 1969-12-29.
      key.start = (day - weekday) * SecondsPerDay;
      break;
    }
  }
  return key;
}

std::int64_t WindowKey::End() const {
  switch (period) {
    case Period::All: return std::numeric_limits<std::int64_t>::max();
    case Period::Day: return start + SecondsPerDay;
    case Period::Week: return start + 7 * SecondsPerDay;
  }
  return std::numeric_limits<std::int64_t>::max();
}

std::size_t WindowKeyHash::operator()(const WindowKey& key) const {
  std::size_t hash = std::hash<std::string>{}(key.board);
  // Period values are 0 to 2, so times 4 leaves room to tell a Monday's Day window from the Week
  // window with the same start.
  hash ^= std::hash<std::int64_t>{}(key.start * 4 + static_cast<int>(key.period)) + 0x9e3779b97f4a7c15ULL +
          (hash << 6) + (hash >> 2);
  return hash;
}

}  // namespace mtserver
