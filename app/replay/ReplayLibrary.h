#pragma once

#include <optional>
#include <string>

namespace mergetide {

/// The replays in the data dir: "replays/NNNN.mtreplay", numbered on from the highest there,
/// the last 20 kept, and "replays/best.mtreplay", the replay of the best score. Every
/// file is written atomically.
class ReplayLibrary {
 public:
  /// The library in `dataDir` ("" keeps nothing).
  explicit ReplayLibrary(std::string dataDir) : dataDir_(std::move(dataDir)) {}

  /// Stores a game's replay with its score; returns the numbered file's path, or nothing
  /// (with `error` set) when it could not be written.
  std::optional<std::string> Store(const std::string& bytes, int score, std::string& error);
  /// The folder of the replays.
  std::string folder() const;
  /// The path of the best score's replay.
  std::string bestPath() const;

  /// How many numbered replays are kept.
  static constexpr int kKept = 20;

 private:
  std::string dataDir_;
};

}  // namespace mergetide
