#pragma once

#include <string>

#include "server/model/Ids.h"
#include "server/runs/ReplayCheck.h"

namespace mtserver {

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
