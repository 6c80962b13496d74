/*
 * Names the file layer's steps for messages and lets an optional hook refuse one, which then looks
 * like a failed system call.
 */
#include "store/FileSeam.h"

#include <cerrno>

namespace mt {

const char* FileStepName(FileStep step) {
  switch (step) {
    case FileStep::Create: return "create";
    case FileStep::Write: return "write";
    case FileStep::Sync: return "fsync";
    case FileStep::Close: return "close";
    case FileStep::Rename: return "rename";
    case FileStep::SyncFolder: return "folder fsync";
    case FileStep::Read: return "read";
  }
  return "step";
}

bool FileSeam::Allow(FileStep step, const std::string& path) const {
  if (!beforeStep || beforeStep(step, path)) return true;
  // AtomicFile puts errno's text in its messages, so a refusal must not leave an older value
  // there.
  errno = EIO;
  return false;
}

}  // namespace mt
