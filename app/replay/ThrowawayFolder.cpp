/*
 * Makes a uniquely named temporary folder and deletes it on destruction, ignoring errors.
 */
#include "app/replay/ThrowawayFolder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace mergetide {

namespace fs = std::filesystem;

ThrowawayFolder::ThrowawayFolder(const std::string& prefix) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  std::string pattern = ((ec ? fs::path("/tmp") : temp) / (prefix + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so `pattern` then holds the real name.
  if (::mkdtemp(pattern.data())) path_ = pattern;
}

ThrowawayFolder::~ThrowawayFolder() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace mergetide
