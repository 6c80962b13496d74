/*
 * Turns a refusal into a JSON answer. A CoreFailure is mapped to its status and code by two
 * parallel switches, then goes through the general Send; CodeOfStatus works from a bare status
 * instead, and agrees with those switches on the statuses they share.
 */
#include "server/http/ErrorReply.h"

#include <nlohmann/json.hpp>

namespace mtserver {

void ErrorReply::Send(HttpResponse& response, int status, std::string_view code, std::string_view message) {
  response.status = status;
  // Two pairs that each start with a string make nlohmann build an object, not an array. dump()
  // throws on invalid UTF-8, so both texts must be valid.
  const nlohmann::json body = {{"error", code}, {"message", message}};
  response.SetContent(body.dump(), "application/json");
}

void ErrorReply::Send(HttpResponse& response, const CoreFailure& failure) {
  Send(response, StatusOf(failure.error), CodeOf(failure.error), failure.message);
  if (failure.error == CoreError::RateLimited || failure.error == CoreError::Unavailable) {
    // At least one second: a retryAfter of 0 is sent as "1", so the client is not told to retry at
    // once.
    response.SetHeader("Retry-After", std::to_string(std::max<std::int64_t>(1, failure.retryAfter)));
  }
}

int ErrorReply::StatusOf(CoreError error) {
  switch (error) {
    case CoreError::BadRequest: return 400;
    case CoreError::Unauthorized: return 401;
    case CoreError::NotFound: return 404;
    case CoreError::RateLimited: return 429;
    case CoreError::Unavailable: return 503;
    case CoreError::Internal: return 500;
  }
  // Reached only by a value outside the enumerators.
  return 500;
}

std::string_view ErrorReply::CodeOf(CoreError error) {
  switch (error) {
    case CoreError::BadRequest: return "bad_request";
    case CoreError::Unauthorized: return "unauthorized";
    case CoreError::NotFound: return "not_found";
    case CoreError::RateLimited: return "rate_limited";
    case CoreError::Unavailable: return "unavailable";
    case CoreError::Internal: return "internal";
  }
  return "internal";
}

std::string_view ErrorReply::CodeOfStatus(int status) {
  switch (status) {
    case 400: return "bad_request";
    case 401: return "unauthorized";
    case 404: return "not_found";
    case 405: return "method_not_allowed";
    case 411: return "length_required";
    case 413: return "payload_too_large";
    case 414: return "uri_too_long";
    case 416: return "range_not_satisfiable";
    case 429: return "rate_limited";
    case 503: return "unavailable";
    // Other statuses fall back by class: 431 gives "bad_request", 502 gives "internal".
    default: return status >= 500 ? "internal" : "bad_request";
  }
}

}  // namespace mtserver
