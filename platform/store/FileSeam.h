#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace mt {

/// The system calls a save or a read is made of, in the order a save makes them.
enum class FileStep { Create, Write, Sync, Close, Rename, SyncFolder, Read };

/// The step's name as log lines and tests print it ("write", "rename", ...).
const char* FileStepName(FileStep step);

/// A seam in the file layer: AtomicFile calls it before each system call, so a test can
/// make that step fail or stop the process right there. An empty seam changes nothing.
struct FileSeam {
  /// Called before each step with the file it works on; false makes the step fail with EIO.
  std::function<bool(FileStep step, const std::string& path)> beforeStep;
  /// The most bytes one write call hands the system (0: as many as it takes).
  std::size_t writeChunk = 0;

  /// True when the step may go ahead (always, without a hook); sets errno to EIO when not.
  bool Allow(FileStep step, const std::string& path) const;
};

}  // namespace mt
