#pragma once

// The game's one door for the server: plain C++ types only, so the server's code sees
// nothing of the engine or the game behind it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/replay/ReplayVerdict.h"

namespace mergetide {

/// Checks a replay by playing the game again headless, without a window or a sound device,
/// its stores in a throwaway folder: verified when it reaches its end panel in its last
/// frame with the claimed score (the end panel's, after the cash-in). Plays in the running
/// process's one engine, so one check at a time per process (the server runs each in a
/// child process of its own), and silences the engine's log echo for the rest of the process.
class ReplayVerifier {
 public:
  /// Plays `bytes` (a whole .mtreplay file) with the game's files in `assetDir`. With a
  /// `ticket` (the one its upload came with), the replay must carry that ticket, else it is
  /// refused as "ticket_not_yours", and its pieces are dealt from `handOutSeed`, the ticket's,
  /// whatever seed the replay names.
  static ReplayVerdict Verify(std::string_view bytes, std::int64_t claimedScore, const std::string& assetDir,
                              std::string_view ticket = {}, std::uint64_t handOutSeed = 0);
  /// The folder of the game's files, found beside the program, in an installed share/ or the
  /// source tree; nothing, with `error` saying where it looked, when there is none.
  static std::optional<std::string> FindAssets(std::string& error);
  /// The simulation's identity a replay must carry to be played here (any build of this source).
  static std::string SimulationId();
};

}  // namespace mergetide
