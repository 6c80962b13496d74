/*
 * Turns an HttpError into a static string that callers must not free; a value outside the
 * enumerators gives "?".
 */
#include "net/HttpResult.h"

namespace mt {

const char* HttpErrorName(HttpError error) {
  switch (error) {
    case HttpError::None: return "None";
    case HttpError::NoConnection: return "NoConnection";
    case HttpError::Timeout: return "Timeout";
    case HttpError::HttpStatus: return "HttpStatus";
    case HttpError::Other: return "Other";
  }
  return "?";
}

}  // namespace mt
