#pragma once

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <memory>
#include <optional>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/ChildProcess.h"
#include "support/BuildPaths.h"

namespace mtserver {

/// The real mergetide-server binary run as a child process on a free loopback port, its
/// log in a file. Killed at the latest when this goes, or when the test process dies.
class ServerProcess {
 public:
  /// Starts it with `flags` (plus --port 0 --bind 127.0.0.1), logging to `logPath`; `binary`
  /// is another copy of the program to run, if given.
  ServerProcess(std::vector<std::string> flags, std::string logPath, std::string binary = MERGETIDE_SERVER_BINARY)
      : logPath(std::move(logPath)) {
    flags.insert(flags.begin(), {binary, "--port", "0", "--bind", "127.0.0.1"});
    mttest::ChildProcess::Options options;
    options.argv = std::move(flags);
    options.stderrPath = this->logPath;
    child = std::make_unique<mttest::ChildProcess>(std::move(options));
  }
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  /// Waits (at most 30 s) for the "listening on" line and returns the port; 0 when the
  /// server exited or never said it.
  int WaitForPort() {
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 3000; ++i) {
      std::smatch found;
      const std::string log = Log();
      if (std::regex_search(log, found, listening)) return std::stoi(found[1]);
      if (!child->running()) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  /// Sends SIGTERM and returns the exit code (-1 when it died of a signal or took over 30 s).
  int Terminate() {
    child->Signal(SIGTERM);
    return Wait(30'000);
  }
  /// Sends it `signal`.
  void Signal(int signal) { child->Signal(signal); }
  /// Kills it with SIGKILL, as a crash would (what it started is left to die by itself).
  void Kill() {
    child->Signal(SIGKILL);
    Wait(30'000);
  }
  /// Waits up to `millis` for it to end; its exit code, or -1.
  int Wait(int millis) {
    const std::optional<int> status = child->Wait(std::chrono::milliseconds(millis));
    return status && WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
  }
  /// Its process id.
  pid_t Pid() const { return child->pid(); }
  /// Everything it logged so far.
  std::string Log() const {
    std::ifstream file(logPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  std::string logPath;
  std::unique_ptr<mttest::ChildProcess> child;
};

}  // namespace mtserver
