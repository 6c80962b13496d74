#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace mtserver {

/// The real mergetide-server binary run as a child process on a free loopback port, its
/// log in a file. Stopped with SIGTERM (or killed) at the latest when this goes.
class ServerProcess {
 public:
  /// Starts it with `flags` (plus --port 0 --bind 127.0.0.1), logging to `logPath`.
  ServerProcess(std::vector<std::string> flags, std::string logPath) : logPath(std::move(logPath)) {
    flags.insert(flags.begin(), {MERGETIDE_SERVER_BINARY, "--port", "0", "--bind", "127.0.0.1"});
    pid = ::fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (std::string& flag : flags) argv.push_back(flag.data());
      argv.push_back(nullptr);
      std::FILE* log = std::freopen(this->logPath.c_str(), "a", stderr);
      (void)log;
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~ServerProcess() {
    if (pid > 0 && !exited) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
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
      if (Exited()) return 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  /// Sends SIGTERM and returns the exit code (-1 when it died of a signal or took over 30 s).
  int Terminate() {
    ::kill(pid, SIGTERM);
    return Wait(30'000);
  }
  /// Kills it with SIGKILL, as a crash would.
  void Kill() {
    ::kill(pid, SIGKILL);
    Wait(30'000);
  }
  /// Waits up to `millis` for it to end; its exit code, or -1.
  int Wait(int millis) {
    for (int waited = 0; waited <= millis && !exited; waited += 5) {
      if (Exited()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  /// Its process id.
  pid_t Pid() const { return pid; }
  /// Everything it logged so far.
  std::string Log() const {
    std::ifstream file(logPath);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

 private:
  bool Exited() {
    if (!exited && ::waitpid(pid, &status, WNOHANG) == pid) exited = true;
    return exited;
  }

  std::string logPath;
  pid_t pid = -1;
  int status = 0;
  bool exited = false;
};

}  // namespace mtserver
