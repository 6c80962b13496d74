#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mergetide {

/// What the command line asked for.
struct CommandLine {
  /// The longest run or screenshot time the game accepts, in seconds (about eleven days).
  static constexpr double kLongestRun = 1'000'000;
  /// The most frames a run may ask for (kLongestRun at 60 frames a second).
  static constexpr std::int64_t kMostFrames = 60'000'000;

  /// --help / -h: print the usage and exit.
  bool help = false;
  /// --version: print the version and exit.
  bool version = false;
  /// --headless: no window and no sound device.
  bool headless = false;
  /// --autoplay: the bot plays.
  bool autoplay = false;
  /// --seed: the seed of every random draw (without it each session draws a fresh seed).
  std::optional<std::uint64_t> seed;
  /// --frames: stop after this many frames.
  std::optional<std::int64_t> frames;
  /// --seconds: stop after this much game time.
  std::optional<double> seconds;
  /// --data-dir: where preferences are kept ("" for the user's data directory).
  std::string dataDir;
  /// --trace: the file the trace is written to ("" for none).
  std::string tracePath;
  /// The screen width in pixels (--size WxH).
  int width = 540;
  /// The screen height in pixels (--size WxH).
  int height = 1200;
  /// --fullscreen: fill the display.
  bool fullscreen = false;
  /// The safe area in pixels (--safe-area X,Y,W,H), origin bottom-left.
  std::optional<std::array<float, 4>> safeArea;
  /// --debug: the developer panel in the play scene.
  bool debug = false;
  /// Where --screenshot writes its PNG ("" when none is asked for).
  std::string screenshotPath;
  /// The game time of the screenshot (--at).
  std::optional<double> screenshotAt;
  /// --server: the base address of the game's server (its version file is URL/version.txt).
  std::string serverUrl = "http://127.0.0.1:8707";
  /// True when a server was named (--server, MERGETIDE_SERVER or the config file): only that one is used.
  bool serverNamed = false;
  /// --own-server on|off: whether the game may start its own server when none is named and
  /// none answers at the default (on by default).
  bool ownServer = true;
  /// --scene: the scene to start in ("" for the title).
  std::string scene;
  /// --language: the options window's code of the language to start in ("" to keep the stored one).
  std::string language;
  /// --speed: in a window, run this many frames of exactly 1/60 s each time the display
  /// shows one, with network answers in the frame after their request, as a headless run
  /// does (0: frames follow real time). The browser's ?seed and ?speed page parameters.
  int speed = 0;
  /// The most frames --speed may ask for per shown frame.
  static constexpr int kFastestSpeed = 1000;
  /// --replay: the replay file to play back ("" when none).
  std::string replayPath;

  /// Parses the arguments (without the program name). On a bad flag, returns nothing
  /// and sets `error` to a message that names the flag (the game then exits with kExitBadFlag).
  /// Anything it accepts is in range: sizes 1..8192, times finite and at most kLongestRun,
  /// a safe area on the screen.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  /// The text --help prints.
  static std::string Usage();
};

}  // namespace mergetide
