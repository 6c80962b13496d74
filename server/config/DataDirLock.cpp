/*
 * Opens the lock file, takes flock without waiting and writes this process's id into it; the
 * returned object owns the descriptor, and closing that releases the lock. When another process
 * has the lock, the id in the file is read only for the message.
 */
#include "server/config/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mtserver {

std::unique_ptr<DataDirLock> DataDirLock::Take(const std::string& dataDir, std::string& error) {
  const std::string path = dataDir + "/" + fileName;
  // No O_TRUNC: the file is opened before the lock is held, and emptying it would wipe the
  // holder's id.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    error = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept because pread and close can change errno.
    const int why = errno;
    char holder[32] = {};
    const ssize_t got = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    if (why != EWOULDBLOCK) {
      error = "cannot lock " + path + ": " + std::strerror(why);
      return nullptr;
    }
    std::string pid = got > 0 ? std::string(holder, static_cast<std::size_t>(got)) : std::string();
    // On blank text find_last_not_of gives npos, and npos + 1 is 0, so everything is erased.
    pid.erase(pid.find_last_not_of(" \n") + 1);
    error = "the data dir " + dataDir + " is in use by another mergetide-server" +
            (pid.empty() ? std::string() : " (process " + pid + ")") +
            "; one data dir belongs to one server: stop that one or give this one --data-dir";
    return nullptr;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, so a shorter id leaves no digits of a longer one behind.
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    error = "cannot write the lock file " + path + ": " + std::strerror(errno);
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
  if (fd >= 0) ::close(fd);
}

}  // namespace mtserver
