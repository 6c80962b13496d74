#include "core/Trace.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "core/Time.h"

namespace mt {
namespace {

struct TraceState {
  std::ofstream file;
  std::string captured;
  bool capturing = false;
  bool open = false;
};

TraceState& State() {
  static TraceState state;
  return state;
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
  state.file.open(path, std::ios::out | std::ios::trunc);
  if (!state.file) {
    error = "can't write the trace file '" + path + "'";
    return false;
  }
  state.open = true;
  return true;
}

void Trace::Capture() {
  Close();
  State().capturing = true;
  State().captured.clear();
  State().open = true;
}

std::string Trace::Captured() { return State().captured; }

void Trace::Close() {
  TraceState& state = State();
  if (state.file.is_open()) state.file.close();
  state.capturing = false;
  state.open = false;
}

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

Trace::Line::Line(std::string_view event) : active_(Trace::enabled()) {
  if (!active_) return;
  text_.append("{\"frame\":").append(std::to_string(Time::frameCount()));
  text_.append(",\"time\":").append(FormatNumber(Time::time()));
  text_.append(",\"event\":").append(Quote(event));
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
  } else {
    state.file << text_;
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
