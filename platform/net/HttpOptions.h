#pragma once

#include <cstddef>

namespace mt {

/// Limits of one HTTP request.
struct HttpOptions {
  /// Whole-request time limit in seconds, connecting included (<= 0: 10 s).
  double timeoutSeconds = 10;
  /// Redirects followed before giving up.
  int maxRedirects = 5;
  /// Largest body accepted; a larger answer fails with HttpError::Other.
  std::size_t maxBodyBytes = 1024 * 1024;
};

}  // namespace mt
