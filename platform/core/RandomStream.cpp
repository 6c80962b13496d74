/*
 * Steps a 64-bit linear congruential state, scrambles the old state into 32 output bits, and maps
 * such draws to integer ranges.
 */
#include "core/RandomStream.h"

namespace mt {

std::uint32_t RandomStream::Next() {
  std::uint64_t old = state;
  state = old * 6364136223846793005ULL + increment;
  auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  auto rot = static_cast<std::uint32_t>(old >> 59u);
  // Rotates right by rot; the mask turns a left shift of 32, undefined when rot is 0, into 0.
  return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

void RandomStream::Seed(std::uint64_t seed) {
  state = 0;
  increment = (seed << 1u) | 1u;
  Next();
  state += seed ^ 0x9e3779b97f4a7c15ULL;
  Next();
}

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
  std::uint32_t draw;
  // For a span of 10 the limit is 4294967290, so the top six draws are redrawn.
  do {
    draw = Next();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + draw % span);
}

}  // namespace mt
