#pragma once

#include <deque>
#include <optional>
#include <string>

#include "app/replay/Replay.h"
#include "app/replay/ReplayLibrary.h"
#include "core/Event.h"
#include "core/Subsystem.h"
#include "core/Tracked.h"
#include "services/ReplaySource.h"

namespace mergetide {

class GameManager;

/// Records every game, from GameStart to its end panel, into the data dir's replays:
/// the start (build, screen, random source, clock, stores) when GameStart begins, then
/// every frame's time step and input, sampled after the frame's drawing. The frames just
/// before GameStart are kept as the lead-in that presses start again on playback.
/// It lives as long as the application it is installed in, as the application's
/// ReplaySource: the leaderboard takes the last game's replay from it to upload with the score.
class ReplayRecorder : public mt::ReplaySource {
 public:
  /// Keeps replays in `dataDir`, stamped with `buildId`.
  ReplayRecorder(std::string dataDir, std::string buildId);
  ~ReplayRecorder() override;

  /// Samples the frame; at the end panel, writes the replay.
  void Draw() override;

  /// The last game's replay if it ended with `score` and was not taken yet.
  std::optional<mt::RecordedRun> TakeReplay(long score) override;

  /// The frames kept before GameStart.
  static constexpr std::size_t kLeadInFrames = 30;

 private:
  void Attach();
  void OnGameStarting();
  void Finish();
  ReplayFrame Sample();

  ReplayLibrary library_;
  std::string buildId_;
  mt::WeakRef<GameManager> manager_;
  mt::ListenerHandle sceneLoaded_;
  mt::ListenerHandle focusLost_;
  std::deque<ReplayFrame> leadIn_;
  Replay replay_;
  bool recording_ = false;
  bool ending_ = false;
  bool focusLostNow_ = false;
  std::optional<std::string> lastBytes_;
  int lastScore_ = 0;
  std::string lastTicket_;
};

}  // namespace mergetide
