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
};

/// The outcome of a leaderboard request: success, or an error code with a message.
struct LeaderboardStatus {
  bool success = false;
  LeaderboardError error = LeaderboardError::None;
  std::string message;
  /// For RateLimited: the seconds the service asked to wait before trying again.
  double retryAfterSeconds = 0;

  /// The error as the number shown in debug messages (0 on success).
  int errorCode() const { return static_cast<int>(error); }
};

}  // namespace mt
