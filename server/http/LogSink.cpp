#include "server/http/LogSink.h"

#include <chrono>
#include <ctime>

namespace mtserver {
namespace {

std::string Timestamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

LogSink::LogSink(std::FILE* out) : out(out), thread([this] { Loop(); }) {}

LogSink::~LogSink() {
  {
    std::lock_guard guard(lock);
    stopping = true;
  }
  wake.notify_all();
  thread.join();
}

void LogSink::Line(std::string_view text) {
  std::string line = Timestamp();
  line += ' ';
  // Control bytes from a request (a decoded %0A in a path) cannot break or colour the log.
  for (char c : text) line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
  line += '\n';
  std::lock_guard guard(lock);
  pending += line;
}

void LogSink::Flush() {
  std::unique_lock guard(lock);
  WriteOut(guard);
}

void LogSink::WriteOut(std::unique_lock<std::mutex>& guard) {
  std::string lines;
  lines.swap(pending);
  // Written while holding the lock, so lines from Flush and the thread stay in order.
  if (!lines.empty()) {
    std::fwrite(lines.data(), 1, lines.size(), out);
    std::fflush(out);
  }
  (void)guard;
}

void LogSink::Loop() {
  std::unique_lock guard(lock);
  while (!stopping) {
    wake.wait_for(guard, std::chrono::milliseconds(50), [&] { return stopping; });
    WriteOut(guard);
  }
  WriteOut(guard);
}

}  // namespace mtserver
