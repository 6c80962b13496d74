#pragma once

#include <string>

#include "app/replay/ReplayCodec.h"

namespace mtserver {

/// A recorded game's start (its lead-in, up to the press of start) followed by `seconds` of
/// frames of 1/60 s in which the player only lets go of the pointer once every `dropEvery`
/// seconds (never, when 0), carrying `ticket`: a replay that costs a checker as much as its
/// length, for the tests of what a checker may be asked. Empty when `recorded` is no replay.
inline std::string StretchedReplay(const std::string& recorded, double seconds, double dropEvery,
                                   const std::string& ticket) {
  mergetide::Replay replay;
  std::string problem;
  if (!mergetide::ReplayCodec::Decode(recorded, replay, problem)) return {};
  replay.frames.resize(static_cast<std::size_t>(replay.leadIn));
  replay.ticket = ticket;
  replay.ticketFrame = replay.leadIn;
  mergetide::ReplayFrame idle = replay.frames.back();
  idle.held = false;
  idle.focusLost = false;
  idle.buttonsHeld.clear();
  idle.buttonsPressed.clear();
  idle.seconds = 1.0 / 60;
  const long frames = static_cast<long>(seconds * 60);
  const long every = static_cast<long>(dropEvery * 60);
  for (long i = 1; i <= frames; ++i) {
    mergetide::ReplayFrame frame = idle;
    frame.held = every > 0 && i % every == every - 1;
    replay.frames.push_back(frame);
  }
  return mergetide::ReplayCodec::Encode(replay);
}

}  // namespace mtserver
