#include "store/AtomicFile.h"

#include <cstdio>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "core/Log.h"
#include "core/WriteAll.h"

namespace mt {
namespace {

constexpr std::string_view tempMarker = ".tmp-";
constexpr std::size_t tempRandomChars = 6;

std::string ErrnoText() { return std::strerror(errno); }

std::string FolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

// Flushes the folder entry of a renamed file, so the rename itself survives a power cut.
bool SyncFolder(const std::string& path, const FileSeam& seam) {
  const std::string folder = FolderOf(path);
  if (!seam.Allow(FileStep::SyncFolder, folder)) return false;
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Removes the temporary files that earlier saves of `path` left behind when they were cut
// short. unlink never follows a link, so a planted one only goes away.
void RemoveLeftovers(const std::string& path) {
  const std::string folder = FolderOf(path);
  const std::string name = std::filesystem::path(path).filename().string();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  int dirFd = ::dirfd(dir);
  while (dirent* entry = ::readdir(dir)) {
    if (AtomicFile::IsTempOf(entry->d_name, name)) ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

std::string FreeName(const std::string& path, std::string_view suffix) {
  std::error_code ec;
  std::string target = path + std::string(suffix);
  for (int n = 2; std::filesystem::symlink_status(target, ec).type() != std::filesystem::file_type::not_found &&
                  n < 1000;
       ++n) {
    target = path + std::string(suffix) + "-" + std::to_string(n);
  }
  return target;
}

// The process's umask, read from /proc/self/status without changing it (umask() itself
// would set it for a moment, under every other thread); 022 when the system does not say.
mode_t CurrentUmask() {
  std::FILE* status = std::fopen("/proc/self/status", "re");
  unsigned mask = 022;
  if (status) {
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
      if (std::sscanf(line, "Umask: %o", &mask) == 1) break;
    }
    std::fclose(status);
  }
  return static_cast<mode_t>(mask);
}

}  // namespace

bool AtomicFile::IsTempOf(std::string_view entryName, std::string_view fileName) {
  if (entryName.size() != fileName.size() + tempMarker.size() + tempRandomChars) return false;
  return entryName.substr(0, fileName.size()) == fileName &&
         entryName.substr(fileName.size(), tempMarker.size()) == tempMarker;
}

bool AtomicFile::Write(const std::string& path, std::string_view contents, unsigned mode, const FileSeam& seam) {
  RemoveLeftovers(path);
  std::string temp = path + std::string(tempMarker) + std::string(tempRandomChars, 'X');
  bool made = false;
  auto fail = [&](const char* step) {
    Log::Error("Could not save " + path + " (" + step + ": " + ErrnoText() + "); the old file is kept");
    if (made) ::unlink(temp.c_str());
    return false;
  };

  // 1. The new bytes go to a temporary file of our own, made exclusively, with the final permissions.
  if (!seam.Allow(FileStep::Create, temp)) return fail("create");
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail("create");
  made = true;
  auto closeAndFail = [&](FileStep step) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return fail(FileStepName(step));
  };
  // The user's umask narrows the bits as it would for any file made with them.
  if (::fchmod(fd, static_cast<mode_t>(mode) & ~CurrentUmask()) != 0) return closeAndFail(FileStep::Create);
  for (std::string_view rest = contents; !rest.empty();) {
    std::size_t size = seam.writeChunk > 0 ? std::min(seam.writeChunk, rest.size()) : rest.size();
    if (!seam.Allow(FileStep::Write, temp) || !WriteAll(fd, rest.substr(0, size))) {
      return closeAndFail(FileStep::Write);
    }
    rest.remove_prefix(size);
  }
  if (!seam.Allow(FileStep::Sync, temp) || ::fsync(fd) != 0) return closeAndFail(FileStep::Sync);
  if (!seam.Allow(FileStep::Close, temp)) return closeAndFail(FileStep::Close);
  if (::close(fd) != 0) return fail("close");

  // 2. Swap it in (the old file is whole until this moment) and make the swap durable.
  if (!seam.Allow(FileStep::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0) return fail("rename");
  made = false;
  if (!SyncFolder(path, seam)) Log::Warning("Saved " + path + " but could not flush its folder: " + ErrnoText());
#ifdef __EMSCRIPTEN__
  // The browser's files live in memory: the page copies the changed ones to IndexedDB now.
  EM_ASM({
    if (Module.mergetideSave) Module.mergetideSave();
  });
#endif
  return true;
}

AtomicFile::ReadStatus AtomicFile::Read(const std::string& path, std::string& contents, std::string& error,
                                        const FileSeam& seam) {
  contents.clear();
  // Non-blocking, so that a pipe planted at the path cannot hang the game.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadStatus::Missing;
    error = ErrnoText();
    return ReadStatus::Unreadable;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file";
    ::close(fd);
    return ReadStatus::Unreadable;
  }
  char buffer[8192];
  for (;;) {
    if (!seam.Allow(FileStep::Read, path)) {
      error = ErrnoText();
      ::close(fd);
      return ReadStatus::Unreadable;
    }
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      error = ErrnoText();
      ::close(fd);
      contents.clear();
      return ReadStatus::Unreadable;
    }
    if (got == 0) break;
    contents.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return ReadStatus::Read;
}

std::string AtomicFile::SetAside(const std::string& path, std::string_view suffix) {
  std::error_code ec;
  std::string target = FreeName(path, suffix);
  std::filesystem::rename(path, target, ec);
  if (ec) {
    Log::Error("Could not move the damaged file " + path + " aside: " + ec.message());
    return {};
  }
  SyncFolder(path, {});
  return target;
}

std::string AtomicFile::KeepCopy(const std::string& path, std::string_view bytes, std::string_view suffix,
                                 unsigned mode) {
  std::string target = FreeName(path, suffix);
  return Write(target, bytes, mode) ? target : std::string();
}

}  // namespace mt
