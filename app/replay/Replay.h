#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Random.h"
#include "core/Rect.h"
#include "core/Time.h"
#include "core/Vec2.h"
#include "store/PreferenceEntry.h"

namespace mergetide {

/// One recorded frame: the real seconds it was given and the input read at its start.
struct ReplayFrame {
  /// The frame's real time step, exactly as the frame loop had it.
  double seconds = 0;
  /// Where the pointer was, in screen pixels.
  mt::Vec2 pointer;
  /// True while the pointer was held.
  bool held = false;
  /// True when the app lost the focus just before this frame.
  bool focusLost = false;
  /// The named buttons held in this frame.
  std::vector<std::string> buttonsHeld;
  /// The named buttons pressed in this frame.
  std::vector<std::string> buttonsPressed;

  bool operator==(const ReplayFrame&) const = default;
};

/// Stored values by key, as a preference store held them.
using ReplayValues = std::map<std::string, mt::PreferenceValue, std::less<>>;

/// One game, from the press of start to its end panel: what the game needs to play it
/// again (the build, the screen, the random source, the clock and the stores at the start)
/// and every frame's time step and input.
struct Replay {
  /// The identity of the simulation that recorded it (app/replay/SimulationId.h); a game built
  /// from other sources may play it differently. Stored where the file has always kept its build id.
  std::string buildId;
  /// Screen width in pixels.
  int width = 540;
  /// Screen height in pixels.
  int height = 1200;
  /// The safe area in pixels.
  mt::Rect safeArea{0, 0, 540, 1200};
  /// The random source as GameStart found it.
  mt::RandomState random;
  /// The clock as GameStart found it.
  mt::ClockState clock;
  /// The plain preference store at GameStart.
  ReplayValues preferences;
  /// The tamper-resistant store at GameStart (the stored best among them).
  ReplayValues securePreferences;
  /// The effect channel the sound manager was to use next (the trace names it).
  int effectChannel = 0;
  /// The score the end panel showed.
  int score = 0;
  /// How many of the frames lead up to the press of start; the last of them is the frame of the press.
  int leadIn = 0;
  /// The frame in which the game's ticket ask was answered (-1: it never was).
  int ticketFrame = -1;
  /// The run ticket the game was dealt with (empty: none, an unranked game).
  std::string ticket;
  /// The seed the game's pieces were dealt from (the ticket's, or the unranked game's own).
  std::uint64_t handOutSeed = 0;
  /// Every frame, the lead-in first.
  std::vector<ReplayFrame> frames;

  /// Game seconds the replay covers after the press of start.
  double PlayedSeconds() const;
  bool operator==(const Replay&) const = default;
};

}  // namespace mergetide
