#pragma once

#include <stdexcept>
#include <string>

namespace mtserver {

/// Thrown by a rank index call that could not reach the ranks (a shared index whose service
/// is down), so no caller ever takes its silence for an empty window or a missing player.
/// The rules answer it as 503 with Retry-After; nothing about the request is known from it.
class RankIndexUnavailable : public std::runtime_error {
 public:
  /// The seconds a client is asked to wait before it tries again.
  static constexpr int RetryAfterSeconds = 5;

  /// `what` says which call failed and why (never with a password).
  explicit RankIndexUnavailable(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace mtserver
