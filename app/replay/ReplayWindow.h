#pragma once

#include <string>

#include "app/replay/Replay.h"

namespace mt {
class Application;
}

namespace mergetide {

class ReplayPlayback;

/// Watching a replay in a window: the recorded pace times the speed (1x, 4x, 16x with the
/// keys 1, 2 and 3, or Right for the next), Space pauses, Escape or closing the window stops;
/// the overlay's buttons do the same by mouse or finger (pause, speed, exit).
class ReplayWindow {
 public:
  /// Plays `playback` (of `replay`) in a window under a badge naming `playerName` (none: just
  /// "Replay"); with `returnsByItself` the window closes a few seconds after the playback has
  /// reached its end panel. Returns the exit code (1 when no window opens).
  static int Run(mt::Application& app, ReplayPlayback& playback, const Replay& replay, const std::string& playerName,
                 bool returnsByItself);
};

}  // namespace mergetide
