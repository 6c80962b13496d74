#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mt {

/// How serious a log line is.
enum class LogLevel { Info, Warning, Error };

/// One line of the log.
struct LogEntry {
  LogLevel level;
  std::string message;
};

/// The engine's log: info, warnings and errors, echoed to stderr and kept in a
/// bounded buffer that tests read back. Safe to call from any thread.
class Log {
 public:
  /// Records an informational line.
  static void Info(std::string_view message);
  /// Records a warning.
  static void Warning(std::string_view message);
  /// Records an error.
  static void Error(std::string_view message);
  /// Records a line at the given level.
  static void Write(LogLevel level, std::string_view message);

  /// A copy of the lines kept so far, oldest first.
  static std::vector<LogEntry> Entries();
  /// True when a kept line of that level contains the text.
  static bool Contains(LogLevel level, std::string_view text);
  /// Forgets the kept lines.
  static void Clear();
  /// Switches the stderr echo on or off (it is on by default; info lines echo only when verbose).
  static void SetEcho(bool echoWarnings, bool echoInfo = false);
  /// Adds a sink that sees every line (the trace writer uses it); returns an id for RemoveSink.
  static int AddSink(std::function<void(const LogEntry&)> sink);
  /// Removes a sink added by AddSink.
  static void RemoveSink(int id);

  /// How many lines the buffer keeps.
  static constexpr std::size_t capacity = 2000;
};

/// The level's name as it appears in the echo ("info", "warning", "error").
const char* LogLevelName(LogLevel level);

}  // namespace mt
