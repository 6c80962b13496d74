#pragma once

#include <optional>
#include <string>

namespace mt {

/// Where the stores keep their files.
class StoreLocation {
 public:
  /// `explicitDir` when given, else the running application's data dir (empty when none).
  static std::string DataDir(const std::optional<std::string>& explicitDir);
  /// "<dataDir>/<fileName>", making the folder when it is missing; empty (memory only)
  /// when dataDir is empty or the folder cannot be made (an error in the log).
  static std::string FilePath(const std::string& dataDir, const std::string& fileName, const char* label);
};

}  // namespace mt
