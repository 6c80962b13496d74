#pragma once

#include <cstdint>
#include <string>

namespace mt {

/// The system the game runs on, as the game asks it (haptics differ per platform).
enum class RuntimePlatform { Desktop, Android, IPhone };

/// How an Application is set up.
struct ApplicationConfig {
  /// Seed of the one random source.
  std::uint64_t seed = 1;
  /// Seconds each headless frame covers.
  double frameTime = 1.0 / 60.0;
  /// Where preferences and stores are kept (empty: nothing is stored on disk).
  std::string dataDir;
  /// The folder of the game's shipped files, as AssetLocator found it (empty: found on first use).
  std::string assetDir = {};
  /// The game's version string.
  std::string version = "1.0.0";
  /// The platform the game believes it runs on.
  RuntimePlatform platform = RuntimePlatform::Desktop;
  /// The game server's base address (leaderboards), from the --server flag.
  std::string serverUrl = "http://127.0.0.1:8707";
  /// True when the developer panels are wanted (--debug).
  bool debugPanels = false;
};

}  // namespace mt
