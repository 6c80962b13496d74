#pragma once

#include <optional>
#include <string>

#include "app/replay/Replay.h"

namespace mergetide {

/// What a replay may ask of a checker before it is played at all: no honest game runs past
/// four hours, nor leaves more than half an hour between two drops (from the press of start
/// to the first, or from the last to the end panel, too). Both are measured on the time steps
/// the replay gives its frames, which is game time but for pauses (a pause counts). A replay
/// past either would cost a checker minutes of CPU for a game nobody played.
class ReplayCaps {
 public:
  /// The longest game, in seconds.
  static constexpr double kLongestGameSeconds = 4 * 3600;
  /// The longest stretch without a drop, in seconds.
  static constexpr double kLongestWithoutDropSeconds = 30 * 60;

  /// Why `replay` is refused unplayed, in words; nothing when it may be played.
  static std::optional<std::string> Refusal(const Replay& replay);
};

}  // namespace mergetide
