#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace mergetide {
namespace {

template <class Number>
bool ParseNumber(const std::string& text, Number& out) {
  if (text.empty()) return false;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end;
}

// Splits "a<sep>b<sep>..." into exactly `count` numbers.
bool ParseNumbers(const std::string& text, char separator, std::size_t count, std::vector<double>& out) {
  out.clear();
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(separator, start);
    double value;
    if (!ParseNumber(text.substr(start, end == std::string::npos ? std::string::npos : end - start), value) ||
        !std::isfinite(value)) {
      return false;
    }
    out.push_back(value);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out.size() == count;
}

constexpr int kLargestScreen = 8192;

}  // namespace

std::string CommandLine::Usage() {
  return "Usage: mergetide [options]\n"
         "\n"
         "  --help             show this help and exit\n"
         "  --version          print the version and exit\n"
         "  --headless         run without a window or sound device\n"
         "  --seed N           seed every random draw with N (a whole number)\n"
         "  --frames N         stop after N frames\n"
         "  --seconds S        stop after S seconds of game time\n"
         "  --data-dir DIR     keep preferences in DIR instead of the user's data directory\n"
         "  --autoplay         let a bot play (starts the play scene and presses start)\n"
         "  --trace FILE       write one JSON object a line for each notable happening\n"
         "  --size WxH         the screen size in pixels (default 540x1200)\n"
         "  --safe-area X,Y,W,H  the part of the screen free of notches, in pixels from the bottom-left\n"
         "  --fullscreen       fill the display (the screen size is then the display's)\n"
         "  --screenshot FILE  write a PNG of the frame at the game time --at gives, then exit\n"
         "  --at SECONDS       the game time of --screenshot\n"
         "  --replay FILE      play a recorded game back (a .mtreplay from the data dir's replays)\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  using Handler = std::function<bool(const std::string&)>;
  // A value that must not be empty, kept as given.
  auto path = [](std::string& into) -> Handler {
    return [&into](const std::string& v) {
      if (v.empty()) return false;
      into = v;
      return true;
    };
  };
  // A finite number of seconds, above 0, or from 0 when `zeroToo`.
  auto seconds = [](std::optional<double>& into, bool zeroToo) -> Handler {
    return [&into, zeroToo](const std::string& v) {
      double s;
      if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || (s == 0 && !zeroToo)) return false;
      into = s;
      return true;
    };
  };
  // Flags that take a value, with the check each value must pass.
  std::map<std::string, std::pair<std::string, Handler>> valued = {
      {"--seed", {"a whole number from 0", [&](const std::string& v) {
                    std::uint64_t n;
                    if (!ParseNumber(v, n)) return false;
                    line.seed = n;
                    return true;
                  }}},
      {"--frames", {"a whole number of at least 1", [&](const std::string& v) {
                      std::int64_t n;
                      if (!ParseNumber(v, n) || n < 1) return false;
                      line.frames = n;
                      return true;
                    }}},
      {"--seconds", {"a number of seconds above 0", seconds(line.seconds, false)}},
      {"--data-dir", {"a directory path", path(line.dataDir)}},
      {"--trace", {"a file path", path(line.tracePath)}},
      {"--size", {"WxH, two whole numbers from 1 to 8192 (e.g. 540x1200)", [&](const std::string& v) {
                    auto x = v.find('x');
                    if (x == std::string::npos) return false;
                    int w, h;
                    if (!ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h)) return false;
                    if (w < 1 || h < 1 || w > kLargestScreen || h > kLargestScreen) return false;
                    line.width = w;
                    line.height = h;
                    return true;
                  }}},
      {"--safe-area", {"X,Y,W,H, four numbers with W and H above 0", [&](const std::string& v) {
                         std::vector<double> n;
                         if (!ParseNumbers(v, ',', 4, n) || n[2] <= 0 || n[3] <= 0) return false;
                         line.safeArea = std::array<float, 4>{static_cast<float>(n[0]), static_cast<float>(n[1]),
                                                              static_cast<float>(n[2]), static_cast<float>(n[3])};
                         return true;
                       }}},
      {"--screenshot", {"a file path", path(line.screenshotPath)}},
      {"--at", {"a number of seconds from 0", seconds(line.screenshotAt, true)}},
      {"--replay", {"a replay file path", path(line.replayPath)}},
  };
  std::map<std::string, bool*> switches = {{"--help", &line.help},
                                           {"-h", &line.help},
                                           {"--version", &line.version},
                                           {"--headless", &line.headless},
                                           {"--autoplay", &line.autoplay},
                                           {"--fullscreen", &line.fullscreen}};

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string flag = args[i];
    std::optional<std::string> inlineValue;
    if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = flag.substr(eq + 1);
      flag = flag.substr(0, eq);
    }
    if (auto sw = switches.find(flag); sw != switches.end()) {
      if (inlineValue) {
        error = "option " + flag + " takes no value";
        return std::nullopt;
      }
      *sw->second = true;
      continue;
    }
    auto option = valued.find(flag);
    if (option == valued.end()) {
      error = "unknown option '" + args[i] + "' (see --help)";
      return std::nullopt;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      error = "option " + flag + " needs a value: " + option->second.first;
      return std::nullopt;
    }
    if (!option->second.second(value)) {
      error = "option " + flag + " got '" + value + "', but it needs " + option->second.first;
      return std::nullopt;
    }
  }
  if (!line.screenshotPath.empty() && !line.screenshotAt) {
    error = "option --screenshot needs --at SECONDS (the game time of the picture)";
    return std::nullopt;
  }
  if (line.screenshotAt && line.screenshotPath.empty()) {
    error = "option --at needs --screenshot FILE";
    return std::nullopt;
  }
  if (!line.replayPath.empty() && line.autoplay) {
    error = "option --replay plays a recorded game, so it can't be used with --autoplay";
    return std::nullopt;
  }
  return line;
}

}  // namespace mergetide
