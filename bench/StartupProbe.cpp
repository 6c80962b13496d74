#include "StartupProbe.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace benchmark_support {

StartupProbe::StartupProbe(std::string program, std::vector<std::string> arguments, std::vector<std::string> environment)
    : program_(std::move(program)), arguments_(std::move(arguments)), environment_(std::move(environment)) {}

StartupSample StartupProbe::Run() const {
  using Clock = std::chrono::steady_clock;
  StartupSample sample;
  std::vector<std::string> args = arguments_;
  args.insert(args.begin(), program_);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Our own environment with the extra entries in front (the first of a name wins).
  std::vector<std::string> extra = environment_;
  std::vector<char*> envp;
  for (std::string& e : extra) envp.push_back(e.data());
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);

  int trace[2];
  if (::pipe2(trace, O_CLOEXEC) != 0) return sample;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, trace[1], 3);
  // A child takes the affinity of the thread that spawns it: pinned for the spawn only.
  cpu_set_t before, one;
  const bool pin = oneCore_ && ::sched_getaffinity(0, sizeof before, &before) == 0;
  if (pin) {
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &before)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    ::sched_setaffinity(0, sizeof one, &one);
  }
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program_.c_str(), &actions, nullptr, argv.data(), envp.data());
  if (pin) ::sched_setaffinity(0, sizeof before, &before);
  posix_spawn_file_actions_destroy(&actions);
  ::close(trace[1]);
  if (spawned != 0) {
    ::close(trace[0]);
    return sample;
  }

  // The first byte of the trace, or the end of the pipe when the program exits without one.
  char byte = 0;
  ssize_t got = 0;
  do {
    got = ::read(trace[0], &byte, 1);
  } while (got < 0 && errno == EINTR);
  sample.firstFrameSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Drain the rest so the program never blocks on a full pipe.
  char sink[4096];
  while (got > 0 || (got < 0 && errno == EINTR)) got = ::read(trace[0], sink, sizeof sink);
  ::close(trace[0]);

  int status = 0;
  rusage usage{};
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  sample.exitSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  sample.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return sample;
}

}  // namespace benchmark_support
