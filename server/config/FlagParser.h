#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/config/ServerConfig.h"

namespace mtserver {

/// What the command line asks for.
struct ParsedFlags {
  ServerConfig config;
  /// --help: print Usage() and exit 0.
  bool help = false;
  /// --version: print the version and exit 0.
  bool version = false;
  /// --config FILE: the configuration file to read before the flags ("" for the default).
  std::string configFile;
  /// --no-config: read no configuration file, not even the default one.
  bool noConfig = false;
  /// --backup DIR: copy a running server's stores into DIR and exit ("" for a normal start).
  std::string backupPath;
};

/// Reads the server's command line and its configuration file: every flag is `--flag value`
/// or `--flag=value`; in the file the same flag is a `flag = value` line.
class FlagParser {
 public:
  /// The flags of `argv`; nothing (and the reason in `error`) for an unknown flag, a
  /// missing value or a value out of range.
  static std::optional<ParsedFlags> Parse(int argc, const char* const* argv, std::string& error);
  /// Applies `args` (flags as on a command line, without the program name) on top of `into`:
  /// a later flag overrides an earlier one; the first --trusted-proxy of `args` replaces the
  /// proxies `into` had, later ones add to them. False, with the reason in `error`, on a bad flag.
  static bool Apply(const std::vector<std::string>& args, ParsedFlags& into, std::string& error);
  /// The flags of the configuration file at `path` (its `flag = value` lines, `#` comments
  /// and blank lines skipped), as Apply takes them; nothing, with the file and line in
  /// `error`, for a line that is not `flag = value` or names a flag a file cannot set.
  /// `unreadable` tells a file that cannot be read from a malformed one.
  static std::optional<std::vector<std::string>> ReadFile(const std::string& path, bool& unreadable, std::string& error);
  /// The --help text: every flag with its default.
  static std::string Usage();
};

}  // namespace mtserver
