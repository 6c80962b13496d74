#pragma once

#include <cstdint>
#include <optional>

namespace mergetide {

/// The seed a session's random draws start from: the one the command line asked for, so that a
/// seeded run repeats itself draw for draw, or else a fresh one from the system's entropy, so
/// that every launch deals other pieces, plays the songs in another order and pitches its
/// splashes anew.
class LaunchSeed {
 public:
  /// `asked` when there is one, else a fresh seed drawn from the system's random source.
  static std::uint64_t Choose(std::optional<std::uint64_t> asked);
};

}  // namespace mergetide
