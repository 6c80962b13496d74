/*
 * Reads a 32-byte key from its file, first making the file when it is missing. Making and reading
 * are separate steps: the key returned is the one read back from path, and it has to pass the mode
 * and length checks even when it was just written.
 */
#include "server/auth/SigningKeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "server/auth/SecureRandom.h"

namespace mtserver {
namespace {

constexpr std::size_t KeySize = 32;

bool WriteAll(int fd, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::optional<std::string> SigningKeyFile::LoadOrCreate(const std::string& path, std::string& error) {
  if (::access(path.c_str(), F_OK) != 0) {
    // Written whole to a temporary file, then linked into place: a crash leaves no half key,
    // and of two servers starting at once on one data dir only one key wins.
    const std::string temp = path + ".tmp" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
      error = "cannot make the signing key " + path + ": " + std::strerror(errno);
      return std::nullopt;
    }
    const bool ok = WriteAll(fd, SecureRandom::Bytes(KeySize)) && ::fsync(fd) == 0;
    ::close(fd);
    // link refuses to replace an existing file. EEXIST means another server put its key there
    // first, so this one is dropped and the other is read below.
    if (!ok || (::link(temp.c_str(), path.c_str()) != 0 && errno != EEXIST)) {
      error = "cannot write the signing key " + path + ": " + std::strerror(errno);
      ::unlink(temp.c_str());
      return std::nullopt;
    }
    ::unlink(temp.c_str());
  }

  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read the signing key " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info{};
  // One byte of room beyond the key shows up a file that is too long: 33 bytes read is not 32.
  std::string key(KeySize + 1, '\0');
  ssize_t got = -1;
  if (::fstat(fd, &info) == 0) got = ::read(fd, key.data(), key.size());
  ::close(fd);
  // A failed fstat leaves the mode at 0 and got at -1, so the length check below refuses it.
  if ((info.st_mode & 077) != 0) {
    error = "the signing key " + path + " can be read by other users; make it mode 0600";
    return std::nullopt;
  }
  if (got != static_cast<ssize_t>(KeySize)) {
    error = "the signing key " + path + " is damaged (it should hold 32 bytes); move it away to make a new one";
    return std::nullopt;
  }
  key.resize(KeySize);
  return key;
}

}  // namespace mtserver
