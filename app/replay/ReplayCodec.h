#pragma once

#include <string>
#include <string_view>

#include "app/replay/Replay.h"

namespace mergetide {

/// The .mtreplay file format. A plain head ("MTRP", the format number, the build id) and
/// a zlib-deflated body: the screen, the random source, the clock, the stores, the score
/// and the frames, each frame a flag byte and only what changed since the frame before
/// (time steps in whole microseconds as a difference, pointer moves as differences of
/// the coordinates' bits). A CRC-32 of everything before it closes the file.
class ReplayCodec {
 public:
  /// The file's bytes for `replay`.
  static std::string Encode(const Replay& replay);
  /// Reads `bytes` into `replay`; false, with `problem` set, when they are not a whole,
  /// undamaged replay whose every value is in range.
  static bool Decode(std::string_view bytes, Replay& replay, std::string& problem);
  /// The build id of a file, read from its head only; empty when the head is damaged.
  static std::string PeekBuildId(std::string_view bytes);

  /// The longest game a file may hold, in frames (over 9 hours at 60 frames a second).
  static constexpr std::size_t kMostFrames = 2'000'000;
  /// The largest body a file may inflate to.
  static constexpr std::size_t kLargestBody = 64u << 20;
};

}  // namespace mergetide
