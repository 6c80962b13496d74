/*
 * Chooses the folder the stores write to and turns a file name into a path there; an empty string
 * means "no file" at both steps.
 */
#include "store/StoreLocation.h"

#include <filesystem>

#include "core/Application.h"
#include "core/Log.h"

namespace mt {

std::string StoreLocation::DataDir(const std::optional<std::string>& explicitDir) {
  // A given but empty string also wins over the application's folder, and FilePath then returns an
  // empty path.
  if (explicitDir) return *explicitDir;
  return Application::HasCurrent() ? Application::Current().config().dataDir : std::string();
}

std::string StoreLocation::FilePath(const std::string& dataDir, const std::string& fileName, const char* label) {
  if (dataDir.empty()) return {};
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  if (ec || !std::filesystem::is_directory(dataDir, ec)) {
    Log::Error(std::string(label) + ": the data folder " + dataDir + " cannot be used (" + ec.message() +
               "); values are kept in memory only");
    return {};
  }
  return (std::filesystem::path(dataDir) / fileName).string();
}

}  // namespace mt
