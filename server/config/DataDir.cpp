/*
 * Chooses the data folder's path and, in a separate call, makes it with its parents; Resolve
 * itself touches no file.
 */
#include "server/config/DataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace mtserver {

std::optional<std::string> DataDir::Resolve(const std::string& flag, std::string& error) {
  if (!flag.empty()) return flag;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and HOME is tried.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/mergetide-server";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.local/share/mergetide-server";
  error = "no data dir: set --data-dir, XDG_DATA_HOME or HOME";
  return std::nullopt;
}

bool DataDir::Make(const std::string& path, std::string& error) {
  // Starts at 1 to skip the root slash: /a/b/c makes /a, then /a/b, and the last part follows
  // below with its tighter mode.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string parent = path.substr(0, slash);
    if (::mkdir(parent.c_str(), 0755) != 0 && errno != EEXIST) {
      error = "cannot make " + parent + ": " + std::strerror(errno);
      return false;
    }
  }
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot make the data dir " + path + ": " + std::strerror(errno);
    return false;
  }
  struct stat info{};
  // EEXIST also comes up for a plain file, hence this check; stat follows links, so a link to a
  // folder is accepted.
  if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = "the data dir " + path + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace mtserver
