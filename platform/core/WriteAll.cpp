/*
 * Loops over write(2), dropping the bytes each call accepted, so a partial write resumes at the
 * first unsent byte.
 */
#include "core/WriteAll.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace mt {

bool WriteAll(int fd, std::string_view bytes, std::size_t chunk) {
  while (!bytes.empty()) {
    std::size_t size = chunk > 0 ? std::min(chunk, bytes.size()) : bytes.size();
    ssize_t written = ::write(fd, bytes.data(), size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Zero sets no errno, so EIO gives callers a reason.
    if (written == 0) {
      errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace mt
