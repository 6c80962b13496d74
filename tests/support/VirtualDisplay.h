#pragma once

#include <memory>
#include <string>

#include "support/ChildProcess.h"

namespace mttest {

/// A virtual X display (Xvfb) of a test's own. Xvfb picks a free display number itself, so
/// any number of these start side by side, in one test program or in several; it goes with
/// its test like every ChildProcess.
class VirtualDisplay {
 public:
  /// Starts Xvfb with one screen of `screen` ("WIDTHxHEIGHTxDEPTH"), its log and its note of
  /// the number in `folder`; display() is empty when it did not come up within 30 s.
  VirtualDisplay(const std::string& folder, const std::string& screen);

  /// True when Xvfb is installed.
  static bool Available();
  /// The display's name for DISPLAY (":N"), or "" when it did not start.
  const std::string& display() const { return display_; }

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string display_;
};

}  // namespace mttest
