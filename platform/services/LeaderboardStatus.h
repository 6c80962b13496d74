#pragma once

#include <string>

namespace mt {

/// Why a leaderboard request failed.
enum class LeaderboardError {
  None = 0,
  NotLoggedIn = 1,
  Network = 2,
  Rejected = 3,
  Unavailable = 4,
  /// The service refused for now (too many requests); see retryAfterSeconds.
  RateLimited = 5,
  /// The service ranks only scores sent with the game's replay, and this one came without.
  ReplayRequired = 6,
  /// The service played the game's replay again and refused the score; see the message.
  RunRefused = 7,
  /// Another player has a name that looks the same as the one asked for.
  NameTaken = 8,
};

/// The outcome of a leaderboard request: success, or an error code with a message.
struct LeaderboardStatus {
  bool success = false;
  LeaderboardError error = LeaderboardError::None;
  std::string message;
  /// For RateLimited and Unavailable: the seconds the service asked to wait before trying
  /// again (0 when it did not say).
  double retryAfterSeconds = 0;

  /// The error as the number shown in debug messages (0 on success).
  int errorCode() const { return static_cast<int>(error); }
};

}  // namespace mt
