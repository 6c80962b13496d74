#pragma once

#include <string>
#include <vector>

#include "server/model/Ids.h"
#include "server/model/ScoreEntry.h"
#include "server/model/WindowKey.h"

namespace mtserver {

/// What a device sign-in found or made.
struct DeviceSignIn {
  PlayerId playerId = 0;
  /// The player's name as stored now (unchanged when the player already existed).
  std::string name;
  /// True when this call created the player.
  bool created = false;
};

/// A player's id and name.
struct PlayerName {
  PlayerId playerId = 0;
  std::string name;
};

/// A score a player sends, with the windows it counts in (All, its Week, its Day).
struct ScoreSubmit {
  PlayerId playerId = 0;
  Score score = 0;
  /// The moment the server accepted it; becomes `reachedAt` where it is a new best.
  Micros at = 0;
  std::vector<WindowKey> windows;
};

/// The player's best in one window after a submit.
struct WindowBest {
  WindowKey window;
  ScoreEntry best;
  /// True when the submit raised the best (or made the first entry).
  bool improved = false;
};

/// A player written straight into the store, for benchmarks and imports.
struct ImportedPlayer {
  /// The device hash (see Store::SignInDevice).
  std::string deviceHash;
  std::string name;
  /// Every window this player has a best in.
  std::vector<std::pair<WindowKey, ScoreEntry>> bests;
};

}  // namespace mtserver
