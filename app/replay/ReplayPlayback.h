#pragma once

#include <cstddef>
#include <string>

#include "app/replay/Replay.h"
#include "core/Event.h"
#include "core/Tracked.h"

namespace mt {
class PlaybackInput;
}

namespace mergetide {

class GameManager;

/// Plays a replay in the running application, one frame a call: it waits for the play
/// scene's start panel, plays the lead-in that presses start, puts back the random source
/// and the clock the moment GameStart begins, then feeds every recorded frame with its
/// own time step. It checks that start comes in the frame it came in and that the end
/// panel comes in the last frame with the recorded score.
class ReplayPlayback {
 public:
  /// Plays `replay`, which must outlive the playback.
  explicit ReplayPlayback(const Replay& replay);
  ~ReplayPlayback();

  /// Reads and checks the file at `path` for this build; false with `error` (and `reason`:
  /// "damaged" or "version_unknown") when it can't be played.
  static bool Load(const std::string& path, const std::string& buildId, Replay& replay, std::string& error,
                   std::string& reason);
  /// The same checks for a replay's bytes from elsewhere (a download), named `what` in `error`.
  static bool Parse(const std::string& bytes, const std::string& what, const std::string& buildId, Replay& replay,
                    std::string& error, std::string& reason);

  /// Before the scene loads: the stores as the game found them, the recorded screen, and the playback input.
  void Prepare();
  /// Runs the next frame; false once the playback is over (nothing is run then).
  bool Step();

  /// True once every frame was played or a mismatch stopped it.
  bool done() const { return done_; }
  /// Set before the first Step: the game shows no online status (a replay watched in a window;
  /// a headless check keeps the game's own words, so its trace reads as the recorded one).
  bool hidesOnlineStatus = false;
  /// True when the game played again reached its end panel in the last frame with the recorded score.
  bool verified() const { return verified_; }
  /// What went wrong ("" when nothing did).
  const std::string& problem() const { return problem_; }
  /// How far the playback is, 0 to 1.
  double progress() const;
  /// The real seconds the next frame covers.
  double nextSeconds() const;
  /// The input of the frame played last.
  const ReplayFrame* current() const { return current_; }

  /// Frames the start panel must stand still before the lead-in plays.
  static constexpr int kSettleFrames = 30;
  /// Frames the play scene may take to be ready.
  static constexpr int kLongestWait = 1800;

 private:
  void Attach(GameManager& manager);
  void Fail(std::string problem);
  void Feed(const ReplayFrame& frame);

  const Replay& replay_;
  mt::PlaybackInput* input_ = nullptr;
  mt::WeakRef<GameManager> manager_;
  const ReplayFrame* current_ = nullptr;
  std::size_t next_ = 0;
  int waited_ = 0;
  int settled_ = 0;
  bool waiting_ = true;
  long startedAt_ = -1;
  long endedAt_ = -1;
  int endScore_ = -1;
  bool done_ = false;
  bool verified_ = false;
  std::string problem_;
};

}  // namespace mergetide
