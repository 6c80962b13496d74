#pragma once

#include <optional>
#include <string>

#include "app/CommandLine.h"

namespace mergetide {

/// One run of the game as the command line asked for it: the application with the
/// game's scenes and services, the first scene, the optional bot and trace, and the
/// frame loop until the run's end. Returns the process exit code.
class Game {
 public:
  /// The widest screen the game uses (width over height): the game is portrait, and a
  /// wider window shows it in a centred area of its full height and this much of it in width.
  static constexpr float widestAspect = 0.75f;

  /// Runs with the parsed command line and the resolved data directory.
  static int Run(const CommandLine& line, const std::string& dataDir);
  /// The folder of the game's shipped files; nothing, with `error` saying where it looked, when none is found.
  static std::optional<std::string> FindAssets(std::string& error);
  /// Registers the game's scenes with the running application.
  static void RegisterScenes();
  /// For runs that draw a picture: installs the engine's SpritePainter in the running
  /// application and hands it the fixed looks, painted on workers before their first show.
  static void PaintLooksAhead();
};

}  // namespace mergetide
