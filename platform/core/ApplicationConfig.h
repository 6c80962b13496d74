#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mt {

/// The system the game runs on, as the game asks it (haptics differ per platform).
enum class RuntimePlatform { Desktop, Android, IPhone };

/// When network answers reach the game.
enum class NetworkAnswers {
  /// As soon as they come (a window's run: the game never waits for the network).
  Asynchronous,
  /// In the frame after the request, the frame loop waiting for the answer; a request that
  /// times out is answered when its time limit has passed in game time. A seeded run then
  /// gives the same trace whatever the network's speed (headless runs and tests).
  NextFrame,
};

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
  /// The base address of the game's server (its version file and its leaderboards), from --server.
  std::string serverUrl = "http://127.0.0.1:8707";
  /// Called once on the network's worker before its first request goes out; returns when the
  /// server may be asked (a game that started its own server waits there for it to answer).
  /// Empty: requests go out at once.
  std::function<void()> networkReady = {};
  /// When HTTP answers are handed to the game.
  NetworkAnswers networkAnswers = NetworkAnswers::Asynchronous;
  /// True when the developer panels are wanted (--debug).
  bool debugPanels = false;
};

}  // namespace mt
