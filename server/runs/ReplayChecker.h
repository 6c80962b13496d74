#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/model/Ids.h"
#include "server/runs/ReplayCheck.h"

namespace mtserver {

/// Plays replays again. Check is called from several threads at once.
class ReplayChecker {
 public:
  virtual ~ReplayChecker() = default;
  /// Decides whether `replay` ends with `claimed`. With a `ticket`, the replay must carry that
  /// ticket and its pieces are dealt from `handOutSeed` (the ticket's, whatever the replay says).
  virtual ReplayCheck Check(const std::string& replay, Score claimed, std::string_view ticket = {},
                            std::uint64_t handOutSeed = 0) = 0;
  /// Stops every check under way (each answers `cancelled`) and any later one.
  virtual void CancelAll() = 0;
};

}  // namespace mtserver
