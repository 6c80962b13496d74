/*
 * Picks the data directory from the request or the environment and creates it, parents included,
 * before it returns the path.
 */
#include "app/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace mergetide {

std::optional<std::string> ResolveDataDirectory(const std::string& requested, std::string& error) {
  namespace fs = std::filesystem;
  fs::path dir;
  if (!requested.empty()) {
    dir = requested;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
    dir = fs::path(xdg) / "mergetide";
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = fs::path(home) / ".local" / "share" / "mergetide";
  } else {
    error = "no data directory: set --data-dir, XDG_DATA_HOME or HOME";
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  // An existing directory is no error to create_directories. is_directory runs only when `ec` is
  // clear, which is why the message has its own words for that case.
  if (ec || !fs::is_directory(dir)) {
    error = "can't use data directory '" + dir.string() + "': " + (ec ? ec.message() : "not a directory");
    return std::nullopt;
  }
  return dir.string();
}

}  // namespace mergetide
