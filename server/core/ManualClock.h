#pragma once

#include <atomic>

#include "server/core/Clock.h"

namespace mtserver {

/// A clock that moves only when told to: for tests of windows, limits and expiry.
class ManualClock final : public Clock {
 public:
  /// Starts at `start`.
  explicit ManualClock(Micros start) : now(start) {}
  Micros Now() const override { return now.load(); }
  /// Sets the time.
  void Set(Micros moment) { now.store(moment); }
  /// Moves the time on by `micros`.
  void Advance(Micros micros) { now.fetch_add(micros); }

 private:
  std::atomic<Micros> now;
};

}  // namespace mtserver
