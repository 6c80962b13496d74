/*
 * Starts Xvfb through a shell and polls the file it writes its display number to, so display_ is
 * filled only after a complete line arrives. Otherwise display_ stays empty.
 */
#include "support/VirtualDisplay.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace mttest {

VirtualDisplay::VirtualDisplay(const std::string& folder, const std::string& screen) {
  const std::string number = folder + "/display-number";
  // -displayfd: Xvfb takes the first free number and writes it to that descriptor once it
  // accepts connections.
  ChildProcess::Options options = ChildProcess::Shell("exec Xvfb -displayfd 3 -screen 0 " + screen +
                                                      " -nolisten tcp -noreset 3>'" + number + "'");
  options.stdoutPath = options.stderrPath = folder + "/xvfb.log";
  server_ = std::make_unique<ChildProcess>(std::move(options));
  // 3000 tries 10 ms apart give about 30 s; a server that exits ends the wait early.
  for (int i = 0; i < 3000 && server_->running(); ++i) {
    std::ifstream in(number);
    std::string line;
    // Without its newline the read hits end of file and good() is false, so a half-written "12" is
    // retried.
    if (std::getline(in, line) && !line.empty() && in.good()) {
      display_ = ":" + line;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool VirtualDisplay::Available() {
  return RunCommand("command -v Xvfb >/dev/null 2>&1", std::chrono::seconds(30)) == 0;
}

}  // namespace mttest
