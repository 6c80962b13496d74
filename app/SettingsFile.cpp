/*
 * Turns the player's settings into command-line flags, so that the same parser can judge both.
 * Read trims each line of the file, checks the key against Keys and builds a list of flags in file
 * order. Merge joins that list, the server from the environment and the real arguments, weakest
 * first. Only the value of `fullscreen` is checked here; the others pass through as text.
 */
#include "app/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>

namespace mergetide {
namespace {

// Stripping `\r` lets a file with Windows line ends read like any other. Blanks alone give an
// empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

const std::vector<std::string>& SettingsFile::Keys() {
  static const std::vector<std::string> keys = {"server", "own-server", "language", "size", "fullscreen", "data-dir"};
  return keys;
}

std::string SettingsFile::DefaultPath() {
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') {
    return std::string(xdg) + "/mergetide/mergetide.conf";
  }
  if (const char* home = std::getenv("HOME"); home && home[0] != '\0') {
    return std::string(home) + "/.config/mergetide/mergetide.conf";
  }
  return {};
}

std::optional<std::vector<std::string>> SettingsFile::Read(const std::string& path, std::string& error) {
  std::vector<std::string> args;
  std::ifstream file(path);
  if (!file) {
    // A file that is not there means no settings; other failures, such as a lack of permission,
    // are errors.
    if (errno == ENOENT || errno == ENOTDIR) return args;
    error = "cannot read the settings file " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#') continue;
    const std::string where = path + ":" + std::to_string(number) + ": ";
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
      error = where + "expected `key = value`, not '" + text + "'";
      return std::nullopt;
    }
    // Only the first `=` splits the line: `data-dir = /a=b` becomes `--data-dir=/a=b`. A `#` after
    // a value stays part of it.
    const std::string key = Trim(std::string_view(text).substr(0, eq));
    const std::string value = Trim(std::string_view(text).substr(eq + 1));
    if (std::find(Keys().begin(), Keys().end(), key) == Keys().end()) {
      // The names are spelled out again here, so a key added to Keys() must be added to this
      // message too.
      error = where + "unknown setting '" + key + "' (the settings are server, own-server, language, size, " +
              "fullscreen and data-dir)";
      return std::nullopt;
    }
    // This flag takes no value, so a "no" is checked and then adds nothing.
    if (key == "fullscreen") {
      if (value == "yes" || value == "on" || value == "true") {
        args.push_back("--fullscreen");
      } else if (value != "no" && value != "off" && value != "false") {
        error = where + "fullscreen wants yes or no, not '" + value + "'";
        return std::nullopt;
      }
      continue;
    }
    args.push_back("--" + key + "=" + value);
  }
  return args;
}

std::vector<std::string> SettingsFile::Merge(const std::vector<std::string>& fileArgs, const char* serverVariable,
                                             const std::vector<std::string>& args) {
  std::vector<std::string> merged = fileArgs;
  if (serverVariable && *serverVariable) merged.push_back(std::string("--server=") + serverVariable);
  merged.insert(merged.end(), args.begin(), args.end());
  return merged;
}

}  // namespace mergetide
