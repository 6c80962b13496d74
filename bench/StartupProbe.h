#pragma once

#include <string>
#include <vector>

namespace benchmark_support {

/// What one start of a program cost, seen from outside it.
struct StartupSample {
  /// Wall seconds from the spawn to the first byte on the program's trace (the end of its
  /// first frame: the game hands the trace over once a frame, after drawing it); the exit
  /// for a program that writes no trace.
  double firstFrameSeconds = 0;
  /// Wall seconds from the spawn to the program's exit.
  double exitSeconds = 0;
  /// User plus system CPU seconds of the whole process, every thread.
  double cpuSeconds = 0;
  /// False when the program could not be started or did not exit with 0.
  bool ok = false;
};

/// Starts a program with its output thrown away and its trace (`--trace /dev/fd/3`, when
/// the arguments ask for one) on a pipe, and times it: to its first frame and to its exit.
class StartupProbe {
 public:
  /// The program, its arguments and extra environment entries ("NAME=value").
  StartupProbe(std::string program, std::vector<std::string> arguments, std::vector<std::string> environment = {});

  /// Runs the program on one core only (the first this process may use), threads and all,
  /// as on a device with a single core to spare.
  void PinToOneCore() { oneCore_ = true; }

  /// Runs the program once and waits for it.
  StartupSample Run() const;

  /// The trace argument to pass: the probe's pipe.
  static constexpr const char* tracePath = "/dev/fd/3";

 private:
  std::string program_;
  std::vector<std::string> arguments_;
  std::vector<std::string> environment_;
  bool oneCore_ = false;
};

}  // namespace benchmark_support
