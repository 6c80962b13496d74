/*
 * Records each line in a bounded in-memory history, echoes it to stderr if its level's flag is on,
 * and passes it to the registered sinks. Info, Warning and Error all go through Write, and one
 * mutex guards the history, the echo flags and the sink list. Entries returns copies, so a caller
 * can read them while other threads keep logging.
 */
#include "core/Log.h"

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

namespace mt {
namespace {

struct LogState {
  std::mutex mutex;
  std::deque<LogEntry> entries;
  bool echoWarnings = true;
  bool echoInfo = false;
  int nextSinkId = 1;
  std::vector<std::pair<int, std::function<void(const LogEntry&)>>> sinks;
};

// Built on the first call, so code that logs during static initialization finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  LogState& state = State();
  LogEntry entry{level, std::string(message)};
  std::vector<std::function<void(const LogEntry&)>> sinks;
  {
    std::lock_guard lock(state.mutex);
    // Errors share the warnings' flag: SetEcho(false, true) echoes info lines alone.
    bool echo = level == LogLevel::Info ? state.echoInfo : state.echoWarnings;
    if (echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.message.c_str());
    if (state.entries.size() == capacity) state.entries.pop_front();
    state.entries.push_back(entry);
    // Copied, so a sink that calls AddSink or RemoveSink cannot disturb the loop below; one
    // removed meanwhile still gets this line.
    for (auto& [id, sink] : state.sinks) sinks.push_back(sink);
  }
  // Sinks run outside the lock so that they may log themselves.
  for (auto& sink : sinks) sink(entry);
}

std::vector<LogEntry> Log::Entries() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  return {state.entries.begin(), state.entries.end()};
}

bool Log::Contains(LogLevel level, std::string_view text) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  for (const LogEntry& entry : state.entries) {
    if (entry.level == level && entry.message.find(text) != std::string::npos) return true;
  }
  return false;
}

void Log::Clear() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.entries.clear();
}

void Log::SetEcho(bool echoWarnings, bool echoInfo) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.echoWarnings = echoWarnings;
  state.echoInfo = echoInfo;
}

int Log::AddSink(std::function<void(const LogEntry&)> sink) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  int id = state.nextSinkId++;
  state.sinks.emplace_back(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase_if(state.sinks, [id](const auto& s) { return s.first == id; });
}

}  // namespace mt
