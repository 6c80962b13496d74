#pragma once

#include <string>
#include <string_view>

#include "store/FileSeam.h"

namespace mt {

/// Writes whole files so that a crash never leaves a half-written one: the bytes go to a
/// fresh temporary file in the same folder ("<name>.tmp-XXXXXX", created exclusively, so a
/// link planted there is never followed), are flushed to disk, and the temporary file is
/// then renamed over the old one and the folder itself is flushed. Every step goes through
/// an optional FileSeam, which tests use to fail or stop a save at that step.
class AtomicFile {
 public:
  /// What Read found.
  enum class ReadStatus { Read, Missing, Unreadable };

  /// Replaces the file at `path` with `contents`, created with permission bits `mode` less
  /// the process's umask (as open(2) would make it).
  /// Returns false (with an error in the log, the old file untouched) when it cannot.
  static bool Write(const std::string& path, std::string_view contents, unsigned mode = 0644,
                    const FileSeam& seam = {});
  /// Reads the whole file. Missing when nothing is there; Unreadable (with `error` saying
  /// why) when something is there that cannot be read: no permission, an I/O error, not a
  /// regular file.
  static ReadStatus Read(const std::string& path, std::string& contents, std::string& error,
                         const FileSeam& seam = {});
  /// Moves a damaged file out of the way to "<path><suffix>" (or "<path><suffix>-N" when
  /// that exists), so that it is kept; returns the new path, empty when it could not move it.
  static std::string SetAside(const std::string& path, std::string_view suffix = ".damaged");
  /// Writes `bytes` as a kept copy beside `path`, at "<path><suffix>" (or "-N" after it when
  /// that exists), leaving `path` itself alone; returns the copy's path, empty when it failed.
  static std::string KeepCopy(const std::string& path, std::string_view bytes, std::string_view suffix,
                              unsigned mode = 0600);
  /// True when `entryName` is a temporary file that Write makes for the file `fileName`.
  static bool IsTempOf(std::string_view entryName, std::string_view fileName);
};

}  // namespace mt
