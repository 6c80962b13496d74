#include "app/LaunchSeed.h"

#include <random>

namespace mergetide {

std::uint64_t LaunchSeed::Choose(std::optional<std::uint64_t> asked) {
  if (asked) return *asked;
  // random_device reads the kernel's entropy (getrandom) here, and the browser's crypto source
  // in the web build; two 32-bit draws make the whole 64-bit seed.
  std::random_device entropy;
  const std::uint64_t high = entropy();
  return (high << 32) | entropy();
}

}  // namespace mergetide
