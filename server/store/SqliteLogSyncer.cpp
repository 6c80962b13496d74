#include "server/store/SqliteLogSyncer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mtserver {
namespace {

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

SqliteLogSyncer::SqliteLogSyncer(std::string databasePath)
    : logPath(std::move(databasePath) + "-wal"), thread([this] { Loop(); }) {}

SqliteLogSyncer::~SqliteLogSyncer() {
  {
    std::lock_guard guard(lock);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
  if (logFile >= 0) ::close(logFile);
}

void SqliteLogSyncer::AfterSync(std::vector<Answer> answers) {
  {
    std::lock_guard guard(lock);
    for (Answer& answer : answers) waiting.push_back(std::move(answer));
  }
  wake.notify_one();
}

void SqliteLogSyncer::Loop() {
  std::vector<Answer> batch;
  for (;;) {
    {
      std::unique_lock guard(lock);
      wake.wait(guard, [&] { return stopping || !waiting.empty(); });
      if (waiting.empty()) return;  // stopping, and every answer is given
      batch.swap(waiting);
    }
    // Every answer in the batch was handed in after its frames were written: this sync covers them all.
    const std::optional<StoreFailure> failure = Sync();
    for (Answer& answer : batch) answer.done.set_value(failure ? failure : std::move(answer.result));
    batch.clear();
  }
}

std::optional<StoreFailure> SqliteLogSyncer::Sync() {
  if (logFile < 0) {
    // The log exists from the writer's first commit on, and stays while the store is open.
    logFile = ::open(logPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (logFile < 0) {
      return StoreFailure{StoreError::Unavailable, "opening " + logPath + " to sync it: " + std::strerror(errno)};
    }
    // The log's name in its folder must be on disk too, or a crash could lose the whole file.
    const int folder = ::open(Folder(logPath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool folderSynced = folder >= 0 && ::fsync(folder) == 0;
    const int folderError = errno;
    if (folder >= 0) ::close(folder);
    if (!folderSynced) {
      ::close(logFile);
      logFile = -1;
      return StoreFailure{StoreError::Unavailable, "syncing the folder of " + logPath + ": " + std::strerror(folderError)};
    }
  }
  if (::fdatasync(logFile) != 0) {
    return StoreFailure{errno == ENOSPC ? StoreError::DiskFull : StoreError::Unavailable,
                        "syncing " + logPath + ": " + std::strerror(errno)};
  }
  return std::nullopt;
}

}  // namespace mtserver
