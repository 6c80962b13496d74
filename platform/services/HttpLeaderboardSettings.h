#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mt {

/// How HttpLeaderboardService reaches its server and paces its retries.
struct HttpLeaderboardSettings {
  /// The server's base address (the game's --server flag).
  std::string serverUrl = "http://127.0.0.1:8707";
  /// Other names for boards (a service identifier and the board it stands for).
  std::vector<std::pair<std::string, std::string>> boardAliases;
  /// Seconds before the first new sign-in attempt after a failed one; doubled after each failure.
  double firstRetrySeconds = 2;
  /// The longest wait between sign-in attempts.
  double longestRetrySeconds = 60;
  /// Seconds before a token's end at which it is renewed instead of used.
  double tokenMarginSeconds = 30;
  /// Time limit of each request in seconds.
  double requestTimeoutSeconds = 5;
  /// How long the server may hold an ask for a run's verdict (seconds, 0..10): 10 where every
  /// answer is awaited in the frame after its request (headless runs), so a trace does not
  /// depend on how fast the server checks; a window asks more often and never waits long.
  double runWaitSeconds = 10;
  /// The same in a window, where answers come whenever they come.
  double windowedRunWaitSeconds = 2;
  /// The most asks for one run's verdict before the game stops waiting (the server still
  /// decides; the board shows the outcome later).
  int mostRunAsks = 60;
  /// Seconds between looks at the outbox of kept runs while one is there and not sent.
  double outboxRetrySeconds = 30;
  /// The clock in seconds that retries and token lifetimes are measured on (empty: the
  /// engine's unscaled time, which runs on in pauses).
  std::function<double()> clock;
};

}  // namespace mt
