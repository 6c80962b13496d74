#pragma once

#include <string>

namespace mt {

/// Why an HTTP request did not give a usable answer.
enum class HttpError {
  /// The server answered with a 2xx status.
  None,
  /// No connection could be made (host unknown, refused, connection dropped).
  NoConnection,
  /// The request took longer than its time limit.
  Timeout,
  /// The server answered with a status outside 200-299 (see HttpResult::status).
  HttpStatus,
  /// Anything else: refused address, too many redirects, an answer over the size limit...
  Other,
};

/// The outcome of an HTTP request, handed to the game thread.
struct HttpResult {
  /// The HTTP status of the last answer (0 when none came).
  int status = 0;
  /// The answer's body (also kept for HttpStatus answers).
  std::string body;
  /// What went wrong (None when a 2xx answer came).
  HttpError error = HttpError::None;
  /// A readable account of the error ("" when none).
  std::string message;
  /// Seconds the server asked the client to wait (its Retry-After header; 0 when none).
  double retryAfterSeconds = 0;

  /// True when the request succeeded.
  bool ok() const { return error == HttpError::None; }
};

/// The error's name ("None", "NoConnection", ...).
const char* HttpErrorName(HttpError error);

}  // namespace mt
