#pragma once

#include <string_view>

#include "server/core/CoreFailure.h"
#include "server/http/HttpResponse.h"

namespace mtserver {

/// Writes the one error shape every refusal uses: {"error": CODE, "message": TEXT}, with
/// its status, and Retry-After when rate limited.
class ErrorReply {
 public:
  /// Answers `status` with `code` and `message`.
  static void Send(HttpResponse& response, int status, std::string_view code, std::string_view message);
  /// Answers a leaderboard failure with its status and code.
  static void Send(HttpResponse& response, const CoreFailure& failure);
  /// The status of each kind of failure.
  static int StatusOf(CoreError error);
  /// The error code of each kind of failure ("bad_request", "unauthorized", ...).
  static std::string_view CodeOf(CoreError error);
  /// The code for a status the transport answered by itself (a malformed request line, a body over
  /// the limit): "bad_request", "payload_too_large", ...
  static std::string_view CodeOfStatus(int status);
};

}  // namespace mtserver
