#pragma once

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace mtserver {

/// Where the server's log lines go (standard error, or a file): each line gets the UTC time
/// in front, is gathered in memory and written out by a thread of its own every 50 ms, so
/// a request never waits on a write to the terminal. Lines are never dropped; Flush and the
/// destructor write out everything gathered. Thread-safe.
class LogSink {
 public:
  /// Writes to `out` (not owned; stays open).
  explicit LogSink(std::FILE* out);
  /// Writes out every line, then stops the thread.
  ~LogSink();
  LogSink(const LogSink&) = delete;
  LogSink& operator=(const LogSink&) = delete;

  /// Adds one line (without its end of line); each control byte in it becomes a space.
  void Line(std::string_view text);
  /// Writes out every line gathered so far before returning.
  void Flush();

 private:
  void Loop();
  void WriteOut(std::unique_lock<std::mutex>& guard);

  std::FILE* out;
  std::mutex lock;  // guards `pending` and `stopping`
  std::condition_variable wake;
  std::string pending;
  bool stopping = false;
  std::thread thread;
};

}  // namespace mtserver
