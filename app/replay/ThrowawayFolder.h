#pragma once

#include <string>

namespace mergetide {

/// A fresh folder of its own under the system's temporary folder, removed with everything
/// in it when this goes: a playback keeps its stores there, never in the player's data dir.
class ThrowawayFolder {
 public:
  /// Makes `<tmp>/<prefix>-XXXXXX`; path() is empty when it could not be made.
  explicit ThrowawayFolder(const std::string& prefix);
  ~ThrowawayFolder();
  ThrowawayFolder(const ThrowawayFolder&) = delete;
  ThrowawayFolder& operator=(const ThrowawayFolder&) = delete;

  /// The folder, or empty when it could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace mergetide
