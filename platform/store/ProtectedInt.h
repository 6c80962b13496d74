#pragma once

#include <cstdint>

namespace mt {

/// An int for scores that a memory editor cannot find or change unnoticed: it is held
/// XOR-masked with a random per-instance key (changed at every write) beside a check
/// value. It reads and writes like a plain int. When the held bits no longer match the
/// check value (memory was edited), the read logs a warning, counts the event in
/// tamperCount(), resets the holder to 0 and yields 0.
class ProtectedInt {
 public:
  /// Holds 0.
  ProtectedInt();
  /// Holds `value`.
  ProtectedInt(int value);  // NOLINT: reads and writes as a plain int on purpose
  /// Holds the other's value under a fresh key.
  ProtectedInt(const ProtectedInt& other);
  /// Takes the other's value under a fresh key.
  ProtectedInt& operator=(const ProtectedInt& other);

  /// Replaces the held value.
  ProtectedInt& operator=(int value);
  /// The held value (0 after tampering was found).
  operator int() const;  // NOLINT
  /// The held value (0 after tampering was found).
  int value() const;

  /// Adds to the held value (wrapping like unsigned arithmetic on overflow).
  ProtectedInt& operator+=(int delta);
  /// Subtracts from the held value.
  ProtectedInt& operator-=(int delta);
  /// Adds 1.
  ProtectedInt& operator++();
  /// Adds 1; returns the value before.
  int operator++(int);

  /// How many times, over all instances, an edited value was found.
  static int tamperCount();

 private:
  friend struct ProtectedIntProbe;  // tests reach the held bits to edit them

  // Const so that a read which finds tampering can reset the holder.
  void Store(int value) const;

  mutable std::uint32_t key_ = 0;
  mutable std::uint32_t masked_ = 0;
  mutable std::uint32_t check_ = 0;
};

}  // namespace mt
