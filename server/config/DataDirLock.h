#pragma once

#include <memory>
#include <string>

namespace mtserver {

/// One data dir belongs to one server: an exclusive lock (flock) on `<data dir>/server.lock`,
/// held for as long as this lives, with the holder's process id written in the file so that a
/// second server can say who holds it. The lock goes with the process, however it ends (a
/// crash or kill -9 leaves no stale lock); the file stays.
class DataDirLock {
 public:
  /// The lock file's name in the data dir.
  static constexpr const char* fileName = "server.lock";

  /// Takes the lock of `dataDir` without waiting; nothing, with the reason in `error` (naming
  /// the holder's process id when another process has it), when it cannot.
  static std::unique_ptr<DataDirLock> Take(const std::string& dataDir, std::string& error);
  /// Lets the lock go.
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd(fd) {}
  int fd = -1;
};

}  // namespace mtserver
