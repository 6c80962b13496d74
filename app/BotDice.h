#pragma once

#include <cstdint>

namespace mergetide {

/// The autoplay bot's own dice: xorshift64* seeded through splitmix64, so every seed (0 and
/// the seeds whose plain mix is 0 included) gives a lively stream, and nearby seeds give
/// unrelated ones.
class BotDice {
 public:
  /// Dice for `seed`.
  explicit BotDice(std::uint64_t seed);

  /// The next roll, in [0, 1).
  float Roll();
  /// The raw state (never 0).
  std::uint64_t state() const { return state_; }

 private:
  std::uint64_t state_;
};

}  // namespace mergetide
