#pragma once

#include <string>

namespace mergetide {

/// What a replay check decided: verified, or refused with one of the reasons the server
/// keeps ("replay_mismatch", "version_unknown", "damaged", "ticket_not_yours",
/// "replay_too_long") and a sentence
/// for the log.
struct ReplayVerdict {
  /// True when the game played again reached its end panel with the claimed score.
  bool verified = false;
  /// Why not: "" when verified, else "replay_mismatch", "version_unknown", "damaged", "ticket_not_yours"
  /// or "replay_too_long".
  std::string reason;
  /// What went wrong, in words ("" when verified).
  std::string detail;
  /// Game seconds played after the press of start.
  double gameSeconds = 0;
};

}  // namespace mergetide
