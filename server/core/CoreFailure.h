#pragma once

#include <cstdint>
#include <string>

namespace mtserver {

/// Every way a leaderboard call can fail, in one place. The routes map each to one HTTP
/// status and error code (http/ErrorReply.cpp).
enum class CoreError {
  /// The request is malformed: a missing or mistyped field, a value out of range.   (400)
  BadRequest,
  /// The bearer token is missing, forged or expired.                               (401)
  Unauthorized,
  /// The board, player or path does not exist.                                     (404)
  NotFound,
  /// Another player holds a name that looks the same.                             (409)
  NameTaken,
  /// A limit refuses it for now; `retryAfter` says for how long.                   (429)
  RateLimited,
  /// The store cannot take it now; nothing changed, try again.                    (503)
  Unavailable,
  /// Anything else: the detail is logged, the client hears only "internal".        (500)
  Internal,
};

/// A failure: its kind, the text for the client (fixed wording, never a value the client
/// sent or an internal detail), the seconds to wait when rate limited, and a detail for
/// the log.
struct CoreFailure {
  CoreError error = CoreError::Internal;
  std::string message;
  std::int64_t retryAfter = 0;
  std::string logDetail;
};

}  // namespace mtserver
