#pragma once

#include <optional>
#include <string>

#include "server/config/ServerConfig.h"

namespace mtserver {

/// What the command line asks for.
struct ParsedFlags {
  ServerConfig config;
  /// --help: print Usage() and exit 0.
  bool help = false;
  /// --version: print the version and exit 0.
  bool version = false;
};

/// Reads the server's command line.
class FlagParser {
 public:
  /// The flags of `argv`; nothing (and the reason in `error`) for an unknown flag, a
  /// missing value or a value out of range.
  static std::optional<ParsedFlags> Parse(int argc, const char* const* argv, std::string& error);
  /// The --help text: every flag with its default.
  static std::string Usage();
};

}  // namespace mtserver
