/*
 * Sends the game's shared draws through one RandomStream, built on first use, so that seeding,
 * drawing, saving and restoring act on the same state.
 */
#include "core/Random.h"

#include "core/RandomStream.h"

namespace mt {
namespace {

RandomStream& Generator() {
  static RandomStream generator;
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

int Random::Range(int min, int max) { return Generator().Range(min, max); }

// Dividing by 2^32 - 1 makes both ends reachable: a draw of 4294967295 gives exactly 1.
float Random::value() { return static_cast<float>(NextUInt() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace mt
