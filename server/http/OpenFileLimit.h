#pragma once

#include <cstdint>

namespace mtserver {

/// The process's limit of open files: each connection holds one, so the server raises its
/// soft limit to the hard one at start.
class OpenFileLimit {
 public:
  /// Raises the soft limit to the hard limit; the soft limit now in force.
  static std::uint64_t RaiseToHard();
};

}  // namespace mtserver
