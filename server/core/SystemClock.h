#pragma once

#include <chrono>

#include "server/core/Clock.h"

namespace mtserver {

/// The real time of day.
class SystemClock final : public Clock {
 public:
  Micros Now() const override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace mtserver
