#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace mttest {

/// A program a test runs as a child process, which dies with the test however the test ends.
/// The program runs in a process group of its own, under a small keeper process: going away,
/// this kills the whole group (the program and everything it started and left running), and
/// if the test process dies first (a crash, a SIGKILL from ctest), the kernel tells the keeper
/// (PR_SET_PDEATHSIG), which kills the group then. Start it from the test's own thread: the
/// kernel counts the parent's death from the thread that started it.
class ChildProcess {
 public:
  /// What to run and where.
  struct Options {
    std::vector<std::string> argv;         // the program (searched on PATH without a '/') and its arguments
    std::string directory;                 // its working directory ("" keeps the test's)
    std::vector<std::string> environment;  // NAME=value entries set over the test's environment
    std::string stdoutPath;                // a file its output is appended to ("" keeps the test's)
    std::string stderrPath;                // the same for its errors ("" keeps the test's)
  };

  /// Starts it; running() is false when it could not start.
  explicit ChildProcess(Options options);
  /// Runs `command` with /bin/sh -c, everything the shell starts in the group.
  static Options Shell(const std::string& command);
  /// Kills the group (what the program left running too) and waits for the keeper.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// The program's process id (its group's id too); -1 when it did not start.
  pid_t pid() const { return program_; }
  /// True until the program has ended.
  bool running();
  /// Sends `signal` to the program alone.
  void Signal(int signal);
  /// Waits up to `limit` for the program to end: its wait status (as waitpid gives it), or
  /// nothing while it still runs.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  /// Kills the program's group now and returns the program's wait status (what it left
  /// running outside the group goes when this does).
  int Kill();

 private:
  pid_t keeper_ = -1;
  pid_t program_ = -1;
  int report_ = -1;  // the keeper's reports
  std::optional<int> status_;
};

/// Runs a shell command as a ChildProcess, like std::system, and returns its wait status. A
/// command still running after `limit` is killed with everything it started, and says so on
/// stderr.
int RunCommand(const std::string& command, std::chrono::seconds limit = std::chrono::seconds(300));

}  // namespace mttest
