#pragma once

#include <cstdint>

namespace mt {

/// The whole state of the random source: restoring it repeats every later draw.
struct RandomState {
  /// The generator's position in its sequence.
  std::uint64_t state = 0;
  /// The generator's stream (odd).
  std::uint64_t increment = 1;

  bool operator==(const RandomState&) const = default;
};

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
  /// The whole state now (for replays).
  static RandomState SaveState();
  /// Puts back a saved state; an even stream is made odd, as the generator needs.
  static void RestoreState(RandomState saved);
};

}  // namespace mt
