#include "core/Random.h"

namespace mt {
namespace {

// PCG32 (O'Neill): small, fast and with a fully defined output sequence.
struct Pcg32 {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint64_t increment = 0xda3e39cb94b95bdbULL;

  std::uint32_t Next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + increment;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
  }

  void Seed(std::uint64_t seed) {
    state = 0;
    increment = (seed << 1u) | 1u;
    Next();
    state += seed ^ 0x9e3779b97f4a7c15ULL;
    Next();
  }
};

Pcg32& Generator() {
  static Pcg32 generator;
  return generator;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { Generator().Seed(seed); }

std::uint32_t Random::NextUInt() { return Generator().Next(); }

RandomState Random::SaveState() { return {Generator().state, Generator().increment}; }

void Random::RestoreState(RandomState saved) {
  Generator().state = saved.state;
  Generator().increment = saved.increment | 1u;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Rejection sampling keeps every value equally likely.
  std::uint32_t limit = UINT32_MAX - (UINT32_MAX % span);
  std::uint32_t draw;
  do {
    draw = NextUInt();
  } while (draw >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + draw % span);
}

float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace mt
