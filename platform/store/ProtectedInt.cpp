#include "store/ProtectedInt.h"

#include <atomic>
#include <random>

#include "core/Log.h"

namespace mt {
namespace {

std::atomic<int> tampers{0};

// A cheap per-thread generator for the masks; seeded once from the system. It is not
// the game's seeded Random, so masking never shifts the game's own draws.
std::uint32_t NextKey() {
  thread_local std::uint64_t state = [] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ 0x9E3779B97F4A7C15ull;
  }();
  state += 0x9E3779B97F4A7C15ull;  // splitmix64
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<std::uint32_t>(z ^ (z >> 31));
}

// The check value: a keyed mix of the plain value that a single edited word cannot match.
std::uint32_t CheckOf(std::uint32_t plain, std::uint32_t key) {
  std::uint32_t x = (plain ^ 0xA5A5A5A5u) * 0x85EBCA6Bu + key;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  return x ^ (x >> 16) ^ key;
}

}  // namespace

ProtectedInt::ProtectedInt() { Store(0); }

ProtectedInt::ProtectedInt(int value) { Store(value); }

ProtectedInt::ProtectedInt(const ProtectedInt& other) { Store(other.value()); }

ProtectedInt& ProtectedInt::operator=(const ProtectedInt& other) {
  if (this != &other) Store(other.value());
  return *this;
}

ProtectedInt& ProtectedInt::operator=(int value) {
  Store(value);
  return *this;
}

void ProtectedInt::Store(int value) const {
  key_ = NextKey();
  auto plain = static_cast<std::uint32_t>(value);
  masked_ = plain ^ key_;
  check_ = CheckOf(plain, key_);
}

int ProtectedInt::value() const {
  std::uint32_t plain = masked_ ^ key_;
  if (CheckOf(plain, key_) == check_) return static_cast<int>(plain);
  // Edited from outside: the game goes on with 0, never with the edited number.
  ++tampers;
  Log::Warning("ProtectedInt: a protected value was changed outside the game; it is reset to 0");
  Store(0);
  return 0;
}

ProtectedInt::operator int() const { return value(); }

ProtectedInt& ProtectedInt::operator+=(int delta) {
  Store(static_cast<int>(static_cast<std::uint32_t>(value()) + static_cast<std::uint32_t>(delta)));
  return *this;
}

ProtectedInt& ProtectedInt::operator-=(int delta) {
  Store(static_cast<int>(static_cast<std::uint32_t>(value()) - static_cast<std::uint32_t>(delta)));
  return *this;
}

ProtectedInt& ProtectedInt::operator++() { return *this += 1; }

int ProtectedInt::operator++(int) {
  int before = value();
  *this += 1;
  return before;
}

int ProtectedInt::tamperCount() { return tampers.load(); }

}  // namespace mt
