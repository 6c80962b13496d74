#include "app/BotDice.h"

namespace mergetide {
namespace {

// splitmix64: spreads any seed over the whole state space.
std::uint64_t SplitMix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

BotDice::BotDice(std::uint64_t seed) : state_(SplitMix64(seed)) {
  // xorshift never leaves 0; splitmix64 maps exactly one seed there.
  if (state_ == 0) state_ = 0x9e3779b97f4a7c15ULL;
}

float BotDice::Roll() {
  // xorshift64*: the top 24 bits of the product make the roll.
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<float>((state_ * 2685821657736338717ULL) >> 40) / static_cast<float>(1 << 24);
}

}  // namespace mergetide
