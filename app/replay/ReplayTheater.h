#pragma once

#include <optional>
#include <string>

#include "app/replay/Replay.h"
#include "shell/ReplayWatcher.h"

namespace mergetide {

/// The game's ReplayWatcher: a downloaded replay is checked like a file (ReplayPlayback::Parse,
/// this build only) and kept as the run's next playback; the running game is asked to end
/// its frame loop, and the run (Game) plays the replay, then starts again at the title.
class ReplayTheater : public ReplayWatcher {
 public:
  /// Plays replays of the build `buildId`.
  explicit ReplayTheater(std::string buildId) : buildId_(std::move(buildId)) {}

  /// Checks `bytes`; a replay this build plays ends the game's frame loop after this frame.
  Outcome Watch(const std::string& bytes, const std::string& playerName) override;
  /// The replay to play, handed out once (nothing when none was asked for).
  std::optional<Replay> TakeRequest();
  /// The name of the player whose replay TakeRequest handed out last.
  const std::string& playerName() const { return playerName_; }

 private:
  std::string buildId_;
  std::optional<Replay> request_;
  std::string playerName_;
};

}  // namespace mergetide
