#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "server/model/Ids.h"
#include "server/model/Period.h"

namespace mtserver {

/// One ranking: a board over one period window. `start` is the window's first second
/// (seconds since 1970-01-01 00:00 UTC: a Monday 00:00 for Week, a 00:00 for Day, 0 for All).
/// A score submitted at moment t counts in the All window, in the Week window holding t and
/// in the Day window holding t.
struct WindowKey {
  std::string board;
  Period period = Period::All;
  std::int64_t start = 0;

  /// The window of `period` on `board` that holds the moment `now`.
  static WindowKey At(std::string board, Period period, Micros now);
  /// The first second of the window after this one (INT64_MAX for All).
  std::int64_t End() const;

  friend bool operator==(const WindowKey&, const WindowKey&) = default;
};

/// Hashes a window key for unordered containers.
struct WindowKeyHash {
  /// The hash of `key`.
  std::size_t operator()(const WindowKey& key) const;
};

}  // namespace mtserver
