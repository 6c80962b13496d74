#pragma once

#include <string>

namespace mtserver {

/// Why a store call failed. Every store reports its failures as one of these.
enum class StoreError {
  /// The player (or other row) the call names does not exist.
  NotFound,
  /// The store cannot be reached or is too busy; the call changed nothing and may be retried.
  Unavailable,
  /// The disk under the store is full: nothing was written; the detail names the file.
  DiskFull,
  /// The store holds data it cannot read (a damaged file, an impossible value).
  Corrupt,
  /// Another player holds the name the call asks for (its folded form).
  Taken,
  /// Anything else; the detail goes to the log, never to a client.
  Internal,
};

/// A failure with a detail for the server's log (never sent to a client).
struct StoreFailure {
  StoreError error = StoreError::Internal;
  std::string detail;
};

}  // namespace mtserver
