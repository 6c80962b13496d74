#include "store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Log.h"

namespace mt {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Flushes the folder entry of a renamed file, so the rename itself survives a power cut.
bool SyncFolder(const std::string& path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::string AtomicFile::TempPath(const std::string& path) { return path + ".tmp"; }

bool AtomicFile::Write(const std::string& path, std::string_view contents, unsigned mode,
                       const BeforeRename& beforeRename) {
  const std::string temp = TempPath(path);
  auto fail = [&](const char* step) {
    Log::Error("Could not save " + path + " (" + step + ": " + ErrnoText() + "); the old file is kept");
    ::unlink(temp.c_str());
    return false;
  };

  // 1. The new bytes go to the temporary file, created with the final permissions.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
  if (fd < 0) return fail("create");
  if (::fchmod(fd, static_cast<mode_t>(mode)) != 0 || !WriteAll(fd, contents) || ::fsync(fd) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return fail("write");
  }
  if (::close(fd) != 0) return fail("close");

  // 2. The point a crash may hit: the old file is still whole.
  if (beforeRename) beforeRename(temp);

  // 3. Swap it in and make the swap durable.
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
  if (!SyncFolder(path)) Log::Warning("Saved " + path + " but could not flush its folder: " + ErrnoText());
  return true;
}

bool AtomicFile::Read(const std::string& path, std::string& contents, bool& missing) {
  missing = false;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    missing = true;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  contents = buffer.str();
  return true;
}

std::string AtomicFile::SetAside(const std::string& path, std::string_view suffix) {
  std::error_code ec;
  std::string target = path + std::string(suffix);
  for (int n = 2; std::filesystem::exists(target, ec) && n < 1000; ++n) {
    target = path + std::string(suffix) + "-" + std::to_string(n);
  }
  std::filesystem::rename(path, target, ec);
  if (ec) {
    Log::Error("Could not move the damaged file " + path + " aside: " + ec.message());
    return {};
  }
  SyncFolder(path);
  return target;
}

}  // namespace mt
