#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mergetide {

/// What the command line asked for.
struct CommandLine {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool autoplay = false;
  std::optional<std::uint64_t> seed;
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  std::string dataDir;
  std::string tracePath;
  /// The screen size in pixels (--size WxH).
  int width = 540;
  int height = 1200;
  bool fullscreen = false;
  /// The safe area in pixels (--safe-area X,Y,W,H), origin bottom-left.
  std::optional<std::array<float, 4>> safeArea;
  /// Where --screenshot writes its PNG ("" when none is asked for).
  std::string screenshotPath;
  /// The game time of the screenshot (--at).
  std::optional<double> screenshotAt;

  /// Parses the arguments (without the program name). On a bad flag, returns nothing
  /// and sets `error` to a message that names the flag.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  /// The text --help prints.
  static std::string Usage();
};

}  // namespace mergetide
