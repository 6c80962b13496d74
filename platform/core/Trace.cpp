#include "core/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "core/Time.h"
#include "core/WriteAll.h"

#if defined(__SANITIZE_ADDRESS__)
#define MT_HAVE_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MT_HAVE_SANITIZER 1
#endif
#endif
#ifdef MT_HAVE_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace mt {
namespace {

// Lines wait here until the next flush; past this size they are flushed at once.
constexpr std::size_t kFlushAt = 64 * 1024;

struct TraceState {
  int fd = -1;
  std::string path;
  std::string pending;
  std::string captured;
  std::string error;
  bool capturing = false;
  bool open = false;
  bool handlersInstalled = false;
  // `"name":value` added after the event of every line, or empty.
  std::string tag;
};

TraceState& State() {
  static TraceState state;
  return state;
}

// Writes what waits with write(2) only, so it can run from a dying process.
void WritePending() {
  TraceState& state = State();
  if (state.fd < 0 || state.pending.empty()) return;
  if (!WriteAll(state.fd, state.pending)) {
    if (state.error.empty()) state.error = "can't write the trace file '" + state.path + "': " + std::strerror(errno);
    ::close(state.fd);
    state.fd = -1;
  }
  state.pending.clear();
}

// A fatal signal: the tail of the trace goes out, then the signal does what it would have done.
void OnFatalSignal(int signal) {
  TraceState& state = State();
  if (state.fd >= 0 && !state.pending.empty()) (void)WriteAll(state.fd, state.pending);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void InstallHandlers() {
  TraceState& state = State();
  if (state.handlersInstalled) return;
  state.handlersInstalled = true;
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    struct sigaction old {};
    // A handler someone else put there (a sanitizer, a debugger) is left alone.
    if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_DFL) std::signal(signal, OnFatalSignal);
  }
#ifdef MT_HAVE_SANITIZER
  // The sanitizers catch the crash first; they call this before the process ends.
  __sanitizer_set_death_callback([] {
    TraceState& dying = State();
    if (dying.fd >= 0 && !dying.pending.empty()) (void)WriteAll(dying.fd, dying.pending);
  });
#endif
}

std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", value);
  return buffer;
}

}  // namespace

bool Trace::Open(const std::string& path, std::string& error) {
  Close();
  TraceState& state = State();
  state.error.clear();
  state.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (state.fd < 0) {
    error = "can't write the trace file '" + path + "': " + std::strerror(errno);
    return false;
  }
  state.path = path;
  state.open = true;
  InstallHandlers();
  return true;
}

void Trace::Capture() {
  Close();
  State().error.clear();
  State().capturing = true;
  State().captured.clear();
  State().open = true;
}

std::string Trace::Captured() { return State().captured; }

void Trace::Flush() { WritePending(); }

bool Trace::Close() {
  TraceState& state = State();
  WritePending();
  if (state.fd >= 0 && ::close(state.fd) != 0 && state.error.empty()) {
    state.error = "can't write the trace file '" + state.path + "': " + std::strerror(errno);
  }
  state.fd = -1;
  state.capturing = false;
  state.open = false;
  return state.error.empty();
}

std::string Trace::error() { return State().error; }

bool Trace::enabled() { return State().open; }

Trace::Line Trace::Event(std::string_view event) { return Line(event); }

std::string Trace::Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

void Trace::SetTag(std::string_view name, std::string_view json) {
  State().tag = name.empty() ? std::string() : Quote(name) + ":" + std::string(json);
}

Trace::Line::Line(std::string_view event) : active_(Trace::enabled()) {
  if (!active_) return;
  text_.append("{\"frame\":").append(std::to_string(Time::frameCount()));
  // The frame's time, also for an event of a physics step: a step simulates a moment up to
  // one step before its frame, and its lines must not read earlier than the frame before.
  text_.append(",\"time\":").append(FormatNumber(Time::frameTime()));
  text_.append(",\"event\":").append(Quote(event));
  if (!State().tag.empty()) text_.append(",").append(State().tag);
}

Trace::Line::Line(Line&& other) noexcept : text_(std::move(other.text_)), active_(other.active_) {
  other.active_ = false;
}

Trace::Line::~Line() {
  if (!active_ || !Trace::enabled()) return;
  text_ += "}\n";
  TraceState& state = State();
  if (state.capturing) {
    state.captured += text_;
  } else if (state.fd >= 0) {
    state.pending += text_;
    if (state.pending.size() >= kFlushAt) WritePending();
  }
}

Trace::Line& Trace::Line::Field(std::string_view name, std::string_view value) { return Raw(name, Quote(value)); }

Trace::Line& Trace::Line::Field(std::string_view name, std::int64_t value) { return Raw(name, std::to_string(value)); }

Trace::Line& Trace::Line::Field(std::string_view name, double value) { return Raw(name, FormatNumber(value)); }

Trace::Line& Trace::Line::Field(std::string_view name, bool value) { return Raw(name, value ? "true" : "false"); }

Trace::Line& Trace::Line::Raw(std::string_view name, std::string_view json) {
  if (!active_) return *this;
  text_.append(",").append(Quote(name)).append(":").append(json);
  return *this;
}

}  // namespace mt
