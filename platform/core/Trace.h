#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace mt {

/// A JSON-lines trace of notable happenings, for watching a run from outside.
/// Each line is one object with "frame", "time" (scaled game seconds) and "event",
/// followed by the event's own fields. Tracing is off until Open is called. Lines are
/// handed to the system at every Flush (the frame loop flushes once a frame) and when the
/// process dies of a fatal signal or a sanitizer report, so a crash keeps the trace's tail.
/// A write the system refuses (a full disk) stops the trace and is kept as error().
class Trace {
 public:
  /// One line being put together; written when it goes out of scope.
  class Line {
   public:
    Line(Line&& other) noexcept;
    Line(const Line&) = delete;
    Line& operator=(const Line&) = delete;
    ~Line();
    /// Adds a string field.
    Line& Field(std::string_view name, std::string_view value);
    /// Adds a string field.
    Line& Field(std::string_view name, const char* value) { return Field(name, std::string_view(value)); }
    /// Adds an integer field.
    Line& Field(std::string_view name, std::int64_t value);
    /// Adds an integer field.
    Line& Field(std::string_view name, int value) { return Field(name, static_cast<std::int64_t>(value)); }
    /// Adds a number field.
    Line& Field(std::string_view name, double value);
    /// Adds a number field.
    Line& Field(std::string_view name, float value) { return Field(name, static_cast<double>(value)); }
    /// Adds a true/false field.
    Line& Field(std::string_view name, bool value);

   private:
    friend class Trace;
    explicit Line(std::string_view event);
    Line& Raw(std::string_view name, std::string_view json);
    std::string text_;
    bool active_ = false;
  };

  /// Starts writing to `path` (replacing it); returns false, with `error` set, when it can't be opened.
  static bool Open(const std::string& path, std::string& error);
  /// Sends lines to a string instead of a file (tests); read them with Captured().
  static void Capture();
  /// The lines captured since Capture.
  static std::string Captured();
  /// Hands the lines written so far to the system.
  static void Flush();
  /// Flushes and stops tracing; false when a write or the close failed (see error()).
  static bool Close();
  /// Why the trace file could not be written ("" while every write went through).
  static std::string error();
  /// True while a trace is being written.
  static bool enabled();
  /// Begins a line for `event`; it is written when the returned Line is destroyed.
  static Line Event(std::string_view event);

  /// Adds `"name":json` after the event of every line from now on (a watched replay's lines say
  /// so); an empty name stops it.
  static void SetTag(std::string_view name, std::string_view json);

  /// Escapes a string for a JSON string literal (quotes included).
  static std::string Quote(std::string_view text);
};

}  // namespace mt
