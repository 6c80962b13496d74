#pragma once

#include <cstdint>

namespace mt {

/// The game's one seeded random source. The same seed gives the same draws on every machine.
class Random {
 public:
  /// Restarts the sequence from a seed.
  static void InitState(std::uint64_t seed);
  /// An integer from min (inclusive) to max (exclusive); min when max <= min.
  static int Range(int min, int max);
  /// A float from min to max, both inclusive.
  static float Range(float min, float max);
  /// A float from 0 to 1, both inclusive.
  static float value();
  /// The next raw 32 bits of the sequence.
  static std::uint32_t NextUInt();
};

}  // namespace mt
