/*
 * Records which folders and files of a data dir are missing before a start, so that a failed start
 * can delete just those.
 */
#include "server/config/StartLeftovers.h"

#include <filesystem>

#include "server/config/DataDirLock.h"

namespace mtserver {
namespace {

// Every file a start makes in a data dir (the SQLite stores with their log and index files).
const char* const kMadeFiles[] = {"version.txt",       "signing.key",       "leaderboard.db", "leaderboard.db-wal",
                                  "leaderboard.db-shm", "runs.db",          "runs.db-wal",    "runs.db-shm",
                                  DataDirLock::fileName};

}  // namespace

StartLeftovers::StartLeftovers(const std::string& dataDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // With only /srv present, /srv/a/b notes /srv/a/b and then /srv/a, the order in which they can
  // be removed.
  for (fs::path folder = fs::path(dataDir).lexically_normal(); !folder.empty() && !fs::exists(folder, ec);
       folder = folder.parent_path()) {
    newFolders.push_back(folder.string());
    if (folder == folder.parent_path()) break;
  }
  for (const char* name : kMadeFiles) {
    const fs::path file = fs::path(dataDir) / name;
    // The link itself is checked, not its target, so a dangling link counts as present and stays.
    if (!fs::exists(fs::symlink_status(file, ec))) newFiles.push_back(file.string());
  }
}

void StartLeftovers::RemoveMade() const {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const std::string& file : newFiles) fs::remove(file, ec);
  for (const std::string& folder : newFolders) {
    // A folder that was never made gives an error here, which reads as not empty.
    if (fs::is_empty(folder, ec)) fs::remove(folder, ec);
  }
}

}  // namespace mtserver
