#pragma once

#include <string>

#include "server/model/Ids.h"

namespace mtserver {

/// What a replay check found.
struct ReplayCheck {
  /// True when the game played again ended with the claimed score.
  bool verified = false;
  /// "" when verified, else "replay_mismatch", "version_unknown" or "damaged".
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

/// Plays replays again. Check is called from several threads at once.
class ReplayChecker {
 public:
  virtual ~ReplayChecker() = default;
  /// Decides whether `replay` ends with `claimed`.
  virtual ReplayCheck Check(const std::string& replay, Score claimed) = 0;
  /// Stops every check under way (each answers `cancelled`) and any later one.
  virtual void CancelAll() = 0;
};

}  // namespace mtserver
