/*
 * Creates the version file in one step when it is missing and reads it back with a size cap.
 * Ensure writes and syncs a temporary file before giving it the real name, so Read can't meet a
 * half-made first body. Read opens the file anew on each call and keeps nothing between calls.
 */
#include "server/config/VersionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mtserver {
namespace {

constexpr std::size_t MaxBytes = 64 * 1024;

}  // namespace

std::string VersionFile::FirstBody(const std::string& gameVersion) {
  return "oldVersion : " + gameVersion + "\nnewestVersion : " + gameVersion + "\n";
}

bool VersionFile::Ensure(const std::string& path, const std::string& gameVersion, bool& created,
                         std::string& error) {
  created = false;
  if (::access(path.c_str(), F_OK) == 0) return true;
  // Whole or not at all: a temporary file linked into place.
  const std::string temp = path + ".tmp" + std::to_string(::getpid());
  // The process id keeps two starting servers off each other's temporary file; O_TRUNC empties one
  // left by an earlier process with the same id.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot make " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string body = FirstBody(gameVersion);
  const bool ok = ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // Unlike a rename, link refuses to replace an existing `path`, so a file that appeared since the
  // check above keeps its contents.
  if (!ok || (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  ::unlink(temp.c_str());
  created = true;
  return true;
}

std::optional<std::string> VersionFile::Read(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > MaxBytes) {
    ::close(fd);
    return std::nullopt;
  }
  // One byte more than the size, to notice a file that grew while being read.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  // A file of exactly 65536 bytes passes the size check; if it grows meanwhile, 65537 bytes arrive
  // and it is refused here.
  if (got > MaxBytes) return std::nullopt;
  bytes.resize(got);
  return bytes;
}

}  // namespace mtserver
