#pragma once

#include <cassert>
#include <utility>
#include <variant>

#include "server/core/CoreFailure.h"

namespace mtserver {

/// Either the answer of a leaderboard call or the CoreFailure that stopped it.
template <class T>
class CoreResult {
 public:
  /// A success holding `value`.
  CoreResult(T value) : state(std::move(value)) {}
  /// A failure.
  CoreResult(CoreFailure failure) : state(std::move(failure)) {}

  /// True when the call succeeded.
  bool Ok() const { return std::holds_alternative<T>(state); }
  /// The answer; only when Ok().
  const T& Value() const { assert(Ok()); return std::get<T>(state); }
  /// The failure; only when !Ok().
  const CoreFailure& Failure() const { assert(!Ok()); return std::get<CoreFailure>(state); }

 private:
  std::variant<T, CoreFailure> state;
};

}  // namespace mtserver
