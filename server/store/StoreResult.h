#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "server/store/StoreError.h"

namespace mtserver {

/// The value of a store call that returns nothing.
struct Done {};

/// Either the value of a store call or the failure that stopped it.
template <class T>
class StoreResult {
 public:
  /// A success holding `value`.
  StoreResult(T value) : state(std::move(value)) {}
  /// A failure.
  StoreResult(StoreFailure failure) : state(std::move(failure)) {}

  /// True when the call succeeded.
  bool Ok() const { return std::holds_alternative<T>(state); }
  explicit operator bool() const { return Ok(); }
  /// The value; only when Ok().
  T& Value() { assert(Ok()); return std::get<T>(state); }
  /// The value; only when Ok().
  const T& Value() const { assert(Ok()); return std::get<T>(state); }
  /// The failure; only when !Ok().
  const StoreFailure& Failure() const { assert(!Ok()); return std::get<StoreFailure>(state); }

 private:
  std::variant<T, StoreFailure> state;
};

}  // namespace mtserver
