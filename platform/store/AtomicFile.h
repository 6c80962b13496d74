#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace mt {

/// Writes whole files so that a crash never leaves a half-written one: the bytes go to
/// "<path>.tmp" in the same folder, are flushed to disk, and the temporary file is then
/// renamed over the old one and the folder itself is flushed.
class AtomicFile {
 public:
  /// Called with the temporary file's path after it is on disk and before the rename.
  using BeforeRename = std::function<void(const std::string& tempPath)>;

  /// Replaces the file at `path` with `contents`, created with permission bits `mode`.
  /// Returns false (with an error in the log, the old file untouched) when it cannot.
  static bool Write(const std::string& path, std::string_view contents, unsigned mode = 0644,
                    const BeforeRename& beforeRename = {});
  /// Reads the whole file; false when it does not exist or cannot be read (`missing` tells which).
  static bool Read(const std::string& path, std::string& contents, bool& missing);
  /// Moves a damaged file out of the way to "<path>.damaged" (or "<path>.damaged-N" when
  /// that exists), so that it is kept; returns the new path, empty when it could not move it.
  static std::string SetAside(const std::string& path, std::string_view suffix = ".damaged");
  /// The temporary file Write uses for `path`.
  static std::string TempPath(const std::string& path);
};

}  // namespace mt
