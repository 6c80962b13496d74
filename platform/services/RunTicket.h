#pragma once

#include <cstdint>
#include <string>

#include "services/LeaderboardStatus.h"

namespace mt {

/// A server's ticket for one game, asked for when the game starts: the seed its pieces are
/// dealt from and the id its replay carries, so the server can rank that game, once, for the
/// player it was handed to. A game whose ask failed (no server, not signed in) has none and
/// is played unranked.
struct RunTicket {
  /// The outcome of the ask; a ticket only when it succeeded.
  LeaderboardStatus status;
  /// The ticket's id (empty without one).
  std::string id;
  /// The seed of the game's hand-out stream.
  std::uint64_t seed = 0;
  /// The board it ranks on.
  std::string board;

  /// True when the game holds a ticket.
  bool held() const { return status.success && !id.empty(); }
};

}  // namespace mt
