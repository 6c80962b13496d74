/*
 * Measures a replay's length and its longest stretch without a drop in one pass over the frames
 * after the lead-in, then words the reason if either is past its cap. A replay exactly at a cap
 * passes.
 */
#include "app/replay/ReplayCaps.h"

#include <algorithm>

namespace mergetide {

std::optional<std::string> ReplayCaps::Refusal(const Replay& replay) {
  double total = 0;
  double sinceDrop = 0;
  double longestWithoutDrop = 0;
  // The press of start closes the lead-in; a drop is a frame where a held pointer comes up.
  const std::size_t start = static_cast<std::size_t>(std::max(replay.leadIn, 0));
  for (std::size_t i = start; i < replay.frames.size(); ++i) {
    const ReplayFrame& frame = replay.frames[i];
    total += frame.seconds;
    sinceDrop += frame.seconds;
    // Frame 0 has no frame before it to compare with, which matters when `leadIn` is 0.
    if (i > 0 && replay.frames[i - 1].held && !frame.held) {
      longestWithoutDrop = std::max(longestWithoutDrop, sinceDrop);
      sinceDrop = 0;
    }
  }
  // No drop closes the stretch that runs to the end, so it is counted here.
  longestWithoutDrop = std::max(longestWithoutDrop, sinceDrop);
  if (total > kLongestGameSeconds) {
    return "the replay runs " + std::to_string(static_cast<long long>(total)) + " s, past the " +
           std::to_string(static_cast<long long>(kLongestGameSeconds)) + " s a game may last";
  }
  if (longestWithoutDrop > kLongestWithoutDropSeconds) {
    return "the replay goes " + std::to_string(static_cast<long long>(longestWithoutDrop)) +
           " s without a drop, past the " + std::to_string(static_cast<long long>(kLongestWithoutDropSeconds)) +
           " s a game may";
  }
  return std::nullopt;
}

}  // namespace mergetide
