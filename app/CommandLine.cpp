/*
 * Turns the program's arguments into a checked CommandLine, or into one message that says what was
 * wrong. Parse walks the arguments once from left to right and fills a local CommandLine through
 * two tables, one for flags that take a value and one for plain switches. Rules that tie two flags
 * together are checked after the walk, so they don't depend on the order the flags came in. The
 * first failure ends the parse, and the caller gets no half-filled result.
 */
#include "app/CommandLine.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

#include "app/FlagValue.h"
#include "localization/LanguageCode.h"

namespace mergetide {
namespace {

// The longest side --size takes, in pixels, and the largest magnitude of a --safe-area number. The
// --size message in Parse spells 8192 out, so the two must change together.
constexpr int kLargestScreen = 8192;

// A safe area never takes more than half of either side of a real screen.
constexpr double kSmallestSafeShare = 0.5;

// A --safe-area must lie on the screen of --size.
bool SafeAreaFits(const std::array<float, 4>& a, int width, int height) {
  // The slack applies to the far edges only: on a 540 wide screen X+W may come to 540.0005 but not
  // to 540.01, while X and Y may not go below 0 at all.
  constexpr double slack = 1e-3;  // a pixel edge written with a fraction
  // With the default 540x1200 screen, 0,40,540,1100 passes: its top edge is at 1140 and its height
  // is above the 600 that half the screen asks for. A height of 500 would fail.
  return a[0] >= 0 && a[1] >= 0 && a[0] + a[2] <= width + slack && a[1] + a[3] <= height + slack &&
         a[2] >= width * kSmallestSafeShare && a[3] >= height * kSmallestSafeShare;
}

}  // namespace

std::string CommandLine::Usage() {
  // The defaults and choices in this text are written by hand. A change to a field's default in
  // CommandLine or to the tables in Parse needs the same change here.
  return "Usage: mergetide [options]\n"
         "\n"
         "  --help             show this help and exit\n"
         "  --version          print the version and exit\n"
         "  --headless         run without a window or sound device\n"
         "  --seed N           seed every random draw with N (a whole number; without it\n"
         "                     each launch draws a fresh seed)\n"
         "  --frames N         stop after N frames\n"
         "  --seconds S        stop after S seconds of game time\n"
         "  --data-dir DIR     keep preferences in DIR instead of the user's data directory\n"
         "  --autoplay         let a bot play (touches the title, plays, goes back to the title or retries)\n"
         "  --trace FILE       write one JSON object a line for each notable happening\n"
         "  --size WxH         the window size in pixels (default 540x1200); wider than 3:4, the game\n"
         "                     is a centred portrait screen of its full height and 3/4 of it wide\n"
         "  --safe-area X,Y,W,H  the part of the screen free of notches, in pixels from the bottom-left\n"
         "  --fullscreen       fill the display (the window size is then the display's)\n"
         "  --screenshot FILE  write a PNG of the frame at the game time --at gives, then exit\n"
         "  --at SECONDS       the game time of --screenshot\n"
         "  --server URL       the game's server, and only it (the version file is URL/version.txt); without\n"
         "                     one, the server at http://127.0.0.1:8707 if it answers, else the game's own\n"
         "  --own-server on|off  without a server named or answering, start the installed mergetide-server\n"
         "                     as the game's own, on a private loopback port (default on; off: play offline)\n"
         "  --scene NAME       start in that scene instead of the title (Title, Main, LeaderboardDebug); it opens its cover after 1 s\n"
         "  --language CODE    start in that language: ES, KR, DE, JP, US, RU, FR or CN (kept, as if chosen in options)\n"
         "  --debug            show the developer panel in the play scene\n"
         "  --replay FILE      play a recorded game back (a .mtreplay from the data dir's replays)\n"
         "  --speed N          in a window, N frames of exactly 1/60 s for each frame shown, network\n"
         "                     answers in the frame after their request (as headless runs do)\n"
         "\n"
         "\n"
         "Settings are read first from $XDG_CONFIG_HOME/mergetide/mergetide.conf (else\n"
         "~/.config/mergetide/mergetide.conf): `server = URL`, `own-server = on|off`, `language = CODE`,\n"
         "`size = WxH`, `fullscreen = yes|no`, `data-dir = DIR`, one a line; MERGETIDE_SERVER=URL\n"
         "overrides the file's server, and flags override both.\n"
         "\n"
         "Exit status: 0 when the run went as asked, 1 when a path or device cannot be used\n"
         "(data dir, trace or screenshot file, display, the game's files), 2 for a bad flag or value.\n";
}

// `error` is written only on failure. A flag given twice keeps its last value, since each handler
// overwrites what the one before it stored.
std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  using Handler = std::function<bool(const std::string&)>;
  // A value that must not be empty, kept as given.
  auto path = [](std::string& into) -> Handler { return [&into](const std::string& v) { return FlagValue::NonEmpty(v, into); }; };
  // A number of seconds up to kLongestRun, above 0, or from 0 when `zeroToo`.
  auto seconds = [](std::optional<double>& into, bool zeroToo) -> Handler {
    // `into` is a reference to a field of `line`, so the handler writes to that field long after
    // this helper has returned. It must not outlive `line`.
    return [&into, zeroToo](const std::string& v) {
      double s;
      // --seconds passes zeroToo as false, so 0 is refused there, while --at 0 is a valid time for
      // a picture.
      if (!FlagValue::Real(v, 0, kLongestRun, !zeroToo, s)) return false;
      into = s;
      return true;
    };
  };
  // The cast to a whole number makes the messages read 1000000; to_string on the double would give
  // 1000000.000000.
  const std::string longest = std::to_string(static_cast<long long>(kLongestRun));
  // Flags that take a value, with the check each value must pass.
  std::map<std::string, std::pair<std::string, Handler>> valued = {
      {"--seed", {"a whole number from 0", [&](const std::string& v) {
                    std::uint64_t n;
                    if (!FlagValue::Unsigned(v, n)) return false;
                    line.seed = n;
                    return true;
                  }}},
      {"--frames", {"a whole number from 1 to " + std::to_string(kMostFrames), [&](const std::string& v) {
                      std::int64_t n;
                      if (!FlagValue::Whole(v, 1, kMostFrames, n)) return false;
                      line.frames = n;
                      return true;
                    }}},
      {"--seconds", {"a number of seconds above 0, at most " + longest, seconds(line.seconds, false)}},
      {"--data-dir", {"a directory path", path(line.dataDir)}},
      {"--trace", {"a file path", path(line.tracePath)}},
      {"--size", {"WxH, two whole numbers from 1 to 8192 (e.g. 540x1200)", [&](const std::string& v) {
                    // Pair stores both sides or neither, so a refused size can't leave a new width
                    // beside the old height.
                    return FlagValue::Pair(v, 'x', 1, kLargestScreen, line.width, line.height);
                  }}},
      {"--safe-area", {"X,Y,W,H, four numbers with W and H above 0", [&](const std::string& v) {
                         std::vector<double> n;
                         if (!FlagValue::Reals(v, ',', 4, n) || n[2] <= 0 || n[3] <= 0) return false;
                         for (double x : n) {
                           // Bounds each number before it is narrowed to float. A negative X or Y
                           // still gets through here and is refused by SafeAreaFits, whose message
                           // can name the screen.
                           if (std::abs(x) > kLargestScreen) return false;
                         }
                         line.safeArea = std::array<float, 4>{static_cast<float>(n[0]), static_cast<float>(n[1]),
                                                              static_cast<float>(n[2]), static_cast<float>(n[3])};
                         return true;
                       }}},
      {"--screenshot", {"a file path", path(line.screenshotPath)}},
      {"--at", {"a number of seconds from 0 to " + longest, seconds(line.screenshotAt, true)}},
      {"--server", {"an http:// or https:// address (e.g. http://127.0.0.1:8707)", [&](const std::string& v) {
                      // rfind from position 0 can match only at the start, so this is a prefix
                      // test, and it is case-sensitive.
                      const bool web = v.rfind("http://", 0) == 0 || v.rfind("https://", 0) == 0;
                      if (!web || v.find_first_of(" \t\r\n") != std::string::npos) return false;
                      const std::size_t host = v.find("://") + 3;
                      if (host >= v.size() || v[host] == '/') return false;
                      line.serverUrl = v;
                      // serverUrl has a default, so its text alone can't show whether a server was
                      // asked for. Naming the default address still counts as naming one.
                      line.serverNamed = true;
                      return true;
                    }}},
      {"--own-server", {"on or off", [&](const std::string& v) {
                          if (v != "on" && v != "off") return false;
                          line.ownServer = v == "on";
                          return true;
                        }}},
      {"--scene", {"a scene name (Title or Main)", path(line.scene)}},
      {"--language", {"one of ES, KR, DE, JP, US, RU, FR, CN", [&](const std::string& v) {
                        // LanguageFromCode serves only as the check here; what is kept is the code
                        // as typed.
                        if (!LanguageFromCode(v)) return false;
                        line.language = v;
                        return true;
                      }}},
      {"--replay", {"a replay file path", path(line.replayPath)}},
      {"--speed", {"a whole number from 1 to " + std::to_string(kFastestSpeed), [&](const std::string& v) {
                     std::int64_t n;
                     if (!FlagValue::Whole(v, 1, kFastestSpeed, n)) return false;
                     line.speed = static_cast<int>(n);
                     return true;
                   }}},
  };
  // Each switch points straight at its field in `line`, and both spellings of help share one
  // field. A switch can only turn its field on.
  std::map<std::string, bool*> switches = {{"--help", &line.help},
                                           {"-h", &line.help},
                                           {"--version", &line.version},
                                           {"--headless", &line.headless},
                                           {"--autoplay", &line.autoplay},
                                           {"--fullscreen", &line.fullscreen},
                                           {"--debug", &line.debug}};

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    if (auto sw = switches.find(flag); sw != switches.end()) {
      // An inline value is an error even when it is empty, so "--debug=" is refused as well as
      // "--debug=no".
      if (inlineValue) {
        error = "option " + flag + " takes no value";
        return std::nullopt;
      }
      *sw->second = true;
      continue;
    }
    auto option = valued.find(flag);
    if (option == valued.end()) {
      // Quotes the argument as it was given, with any "=value" part, since `flag` may have been
      // cut by now.
      error = "unknown option '" + args[i] + "' (see --help)";
      return std::nullopt;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next argument is the value whatever it looks like, so "--seconds -5" is reported as a
      // bad value and not as an unknown option. Moving `i` on keeps the value from being read as a
      // flag.
      value = args[++i];
    } else {
      error = "option " + flag + " needs a value: " + option->second.first;
      return std::nullopt;
    }
    // An empty inline value such as "--trace=" also comes here, and the handler refuses it. The
    // phrase stored beside the handler completes this message and the one for a missing value.
    if (!option->second.second(value)) {
      error = "option " + flag + " got '" + value + "', but it needs " + option->second.first;
      return std::nullopt;
    }
  }
  // screenshotAt is an optional because 0 is a valid time; the test asks whether --at was given,
  // not whether it is above 0.
  if (!line.screenshotPath.empty() && !line.screenshotAt) {
    error = "option --screenshot needs --at SECONDS (the game time of the picture)";
    return std::nullopt;
  }
  if (line.screenshotAt && line.screenshotPath.empty()) {
    error = "option --at needs --screenshot FILE";
    return std::nullopt;
  }
  // This has to wait until every argument is read, because --size may come after --safe-area.
  // Without --size the area is held against the default 540x1200.
  if (line.safeArea && !SafeAreaFits(*line.safeArea, line.width, line.height)) {
    const auto& a = *line.safeArea;
    char given[128];
    // %g keeps each number to a few characters (540, not 540.000000), so four of them and their
    // commas fit well within the buffer.
    std::snprintf(given, sizeof given, "%g,%g,%g,%g", a[0], a[1], a[2], a[3]);
    error = std::string("option --safe-area got '") + given + "', but it must lie on the " +
            std::to_string(line.width) + "x" + std::to_string(line.height) +
            " screen (X and Y from 0, X+W and Y+H within the size) and cover at least half of its width and height";
    return std::nullopt;
  }
  // --speed accepts nothing below 1, so a value above 0 means the flag was given.
  if (line.speed > 0 && line.headless) {
    error = "option --speed paces a window; a headless run always steps 1/60 s a frame";
    return std::nullopt;
  }
  // The replay and the bot would both be playing the same run, so only one may be asked for.
  if (!line.replayPath.empty() && line.autoplay) {
    error = "option --replay plays a recorded game, so it can't be used with --autoplay";
    return std::nullopt;
  }
  return line;
}

}  // namespace mergetide
