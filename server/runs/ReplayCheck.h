#pragma once

#include <string>

namespace mtserver {

/// What a replay check found.
struct ReplayCheck {
  /// True when the game played again ended with the claimed score.
  bool verified = false;
  /// "" when verified, else "replay_mismatch", "version_unknown", "damaged" or
  /// "ticket_not_yours" (the replay carries another ticket than its upload) or
  /// "replay_too_long" (refused unplayed: past four hours, or half an hour without a drop).
  std::string reason;
  /// A sentence for the log.
  std::string detail;
  /// Game seconds the replay covered.
  double gameSeconds = 0;
  /// True when the check was stopped before it decided (the server is stopping).
  bool cancelled = false;
  /// True when the checker could not run at all (a fault of the server's, not of the replay):
  /// the run is kept and tried again later.
  bool unavailable = false;
};

}  // namespace mtserver
