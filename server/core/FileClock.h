#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "server/core/Clock.h"

namespace mtserver {

/// A clock that reads the time from a file whenever it is asked (--clock-file): for tests of
/// the whole server process, which move its time on by writing the file instead of waiting.
/// The file holds seconds since 1970 (UTC), whole or with up to six decimals; while it holds
/// none (being rewritten, say), the clock stays at the last time it read.
class FileClock final : public Clock {
 public:
  /// A clock reading `path`.
  explicit FileClock(std::string path);
  /// The time the file holds now, or nothing when it holds none.
  std::optional<Micros> Read() const;
  /// The file's time, or the last one read.
  Micros Now() const override;

 private:
  std::string path_;
  mutable std::atomic<Micros> last_{0};
};

}  // namespace mtserver
