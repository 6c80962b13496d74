#pragma once

#include "app/CommandLine.h"
#include "app/replay/Replay.h"

namespace mergetide {

/// The --replay run: reads the file, refuses another build's or a damaged one (exit code 1),
/// and plays it in a fresh application with a throwaway data dir, so watching a game never
/// touches the player's own stores. Headless it plays as fast as it can; in a window it
/// keeps the recorded pace, times the speed, and can pause.
class ReplayRun {
 public:
  /// Plays `line.replayPath` with the game's files in `assetDir`, the trace already open;
  /// returns the process exit code (0 when the game played again as recorded).
  static int Run(const CommandLine& line, const std::string& assetDir);
  /// Plays `replay` in a fresh application with a throwaway data dir, as Run does; also from
  /// inside a run of the game (the watch buttons: `endsRun` false, and the window's badge
  /// names `playerName`, and it closes by itself a few seconds after the end panel). The trace
  /// stays open; `endsRun` traces "run_ended" at the end. Returns 0, or 1 when no window opens
  /// or it did not play as recorded.
  static int Play(const Replay& replay, const CommandLine& line, const std::string& assetDir, bool endsRun,
                  const std::string& playerName = "");
};

}  // namespace mergetide
