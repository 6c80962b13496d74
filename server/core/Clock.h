#pragma once

#include "server/model/Ids.h"

namespace mtserver {

/// Where the server reads the time: the rules, limits and tokens get one passed in, so a
/// test can drive time by hand.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Now, in microseconds since the epoch (UTC).
  virtual Micros Now() const = 0;
};

}  // namespace mtserver
