#pragma once

#include <sys/types.h>

#include <string>

namespace benchmark_support {

/// An X display for window runs: the one in DISPLAY when there is one, else a private Xvfb
/// (600x1300, 24 bits, as the game's own instructions start it) on a free display number,
/// stopped again when this goes away.
class VirtualDisplay {
 public:
  /// Finds or starts the display; error() says why when there is none.
  VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  /// Stops the Xvfb this started.
  ~VirtualDisplay();

  /// True when a display is there to open windows on.
  bool ready() const { return !name_.empty(); }
  /// The display's name (":99"); empty when there is none.
  const std::string& name() const { return name_; }
  /// The environment entry that points a program at it ("DISPLAY=:99").
  std::string environmentEntry() const { return "DISPLAY=" + name_; }
  /// Why there is no display ("" when there is one).
  const std::string& error() const { return error_; }

 private:
  std::string name_;
  std::string error_;
  pid_t server_ = 0;
};

}  // namespace benchmark_support
