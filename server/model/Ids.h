#pragma once

#include <cstdint>

namespace mtserver {

/// A player's id: assigned by the store at first sign-in, 1 or more, never reused.
using PlayerId = std::int64_t;
/// A leaderboard score: 0..MaxScore.
using Score = std::int64_t;
/// A moment: microseconds since 1970-01-01 00:00 UTC.
using Micros = std::int64_t;

/// The highest score a board accepts.
inline constexpr Score MaxScore = 1'000'000'000;

}  // namespace mtserver
