#pragma once

namespace mergetide {

/// What the game's exit status tells the shell that started it.
enum ExitCode : int {
  /// The run went as asked.
  kExitOk = 0,
  /// A path or device cannot be used (data dir, trace or screenshot file, display, the game's files).
  kExitUnusable = 1,
  /// A flag or its value is wrong (see --help).
  kExitBadFlag = 2,
};

}  // namespace mergetide
