#pragma once

#include <string>

namespace mt {

class SoftwareRenderTarget;

/// Saves pictures as PNG files.
class PngWriter {
 public:
  /// Writes the target's pixels to `path`; false (with `error` naming the path) when it can't.
  static bool Write(const SoftwareRenderTarget& picture, const std::string& path, std::string& error);
  /// True when a PNG could be written at `path` (its folder exists and it is no folder
  /// itself); else false with `error` saying why. Nothing is written.
  static bool CheckPath(const std::string& path, std::string& error);
};

}  // namespace mt
