#pragma once

#include <cstdint>

namespace mt {

/// One stream of seeded draws (PCG32, O'Neill): small, fast and with a fully defined output
/// sequence, the same on every machine. The engine's Random is one of these; a part of the
/// game that must draw apart from everything else (a game's piece hand-outs) keeps its own.
class RandomStream {
 public:
  /// A stream at the generator's fixed start (seed it before use).
  RandomStream() = default;
  /// A stream seeded with `seed`.
  explicit RandomStream(std::uint64_t seed) { Seed(seed); }

  /// Restarts the stream from `seed`.
  void Seed(std::uint64_t seed);
  /// The next raw 32 bits.
  std::uint32_t Next();
  /// An integer from min (inclusive) to max (exclusive), every value equally likely; min when max <= min.
  int Range(int min, int max);

  /// The generator's position in its sequence.
  std::uint64_t state = 0x853c49e6748fea9bULL;
  /// The generator's stream (odd).
  std::uint64_t increment = 0xda3e39cb94b95bdbULL;
};

}  // namespace mt
