/*
 * Fills a temporary folder beside the target, syncs it and renames it into place. The checks that
 * leave nothing to clean up come first. Once the temporary folder exists, each failure goes
 * through one flag, copied, which skips the later steps and ends in the folder's removal. The
 * stores go through SqliteBackup, while the key and the version file are copied as plain files.
 */
#include "server/app/ServerBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "server/config/DataDir.h"
#include "server/store/SqliteBackup.h"

namespace mtserver {
namespace {

namespace fs = std::filesystem;

// Opening read-only also works on a folder, whose fsync makes the names in it durable.
bool SyncPath(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Copies a small file as it stands, keeping its permission bits, and syncs the copy.
bool CopySmallFile(const fs::path& from, const fs::path& to, std::string& error) {
  std::error_code ec;
  fs::copy_file(from, to, fs::copy_options::none, ec);
  if (ec || !SyncPath(to.string())) {
    error = "cannot copy " + from.string() + ": " + (ec ? ec.message() : std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

bool ServerBackup::Run(const ServerConfig& config, const std::string& dir, std::string& error) {
  if (!config.db.empty()) {
    error = "--backup copies the SQLite stores of a data dir; a PostgreSQL store is backed up with pg_dump";
    return false;
  }
  auto dataDir = DataDir::Resolve(config.dataDir, error);
  if (!dataDir) return false;
  const fs::path data = *dataDir;
  std::error_code ec;
  if (!fs::is_regular_file(data / "leaderboard.db", ec)) {
    error = "no store to back up: " + (data / "leaderboard.db").string() + " is not there";
    return false;
  }
  // symlink_status does not follow a link, so even a dangling one at this path counts as taken.
  if (fs::exists(fs::symlink_status(dir, ec))) {
    error = "the backup folder " + dir + " is there already; name a new one";
    return false;
  }
  const fs::path target = fs::path(dir).lexically_normal();
  // Beside the target, because rename cannot cross file systems: /b/today is filled as
  // /b/.today.partial-PID.
  const fs::path partial = target.parent_path() / ("." + target.filename().string() + ".partial-" + std::to_string(::getpid()));
  if (::mkdir(partial.c_str(), 0700) != 0) {
    error = "cannot make " + partial.string() + ": " + std::strerror(errno);
    return false;
  }
  // The runs first: a score on the board whose run is missing loses its replay link, never the score.
  bool copied = !fs::exists(data / "runs.db", ec) ||
                SqliteBackup::Copy((data / "runs.db").string(), (partial / "runs.db").string(), error);
  copied = copied && SqliteBackup::Copy((data / "leaderboard.db").string(), (partial / "leaderboard.db").string(), error);
  for (const char* name : {"signing.key", "version.txt"}) {
    if (copied && fs::exists(data / name, ec)) copied = CopySmallFile(data / name, partial / name, error);
  }
  // The folder is synced before the rename, so its new name does not become durable ahead of its
  // entries.
  if (copied && (!SyncPath(partial.string()) || ::rename(partial.c_str(), target.c_str()) != 0)) {
    error = "cannot put the backup at " + target.string() + ": " + std::strerror(errno);
    copied = false;
  }
  if (!copied) {
    fs::remove_all(partial, ec);
    return false;
  }
  const fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // The rename is a change to the parent folder, which needs its own sync to last through a power
  // cut.
  SyncPath(parent.string());
  return true;
}

}  // namespace mtserver
