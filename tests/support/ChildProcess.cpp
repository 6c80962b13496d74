/*
 * Runs a program two forks deep: the constructor forks a keeper, the keeper forks the program, and
 * a pipe carries two reports back to the test. The first is the program's id, which the
 * constructor reads before it returns; the second is the wait status, which Wait reads once and
 * keeps in status_. The test cannot call waitpid on the program itself, as that is the keeper's
 * child, so running, Wait and Kill all depend on the pipe. The destructor kills the group, then
 * stops and reaps the keeper.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace mttest {
namespace {

// The keeper's program id, for its signal handler.
volatile pid_t keptGroup = 0;

// The test died (or the keeper was told to stop): the whole group goes, then the keeper.
void KillKeptGroup(int) {
  // Signalling group 0 would hit the keeper's own group, which it shares with the test, so nothing
  // is killed until the program's id is known.
  if (keptGroup > 0) ::kill(-keptGroup, SIGKILL);
  ::_exit(128 + SIGTERM);
}

// `name` as execve wants it: a path, searched on PATH when it has no '/'.
std::string Resolve(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // `<=` lets an empty entry at the end count too: it stands for the current directory, as one
  // elsewhere does.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return name;
}

// The test's environment with `changes` (NAME=value) set over it.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& changes) {
  std::vector<std::string> all;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string current = *entry;
    const std::string name = current.substr(0, current.find('='));
    bool replaced = false;
    for (const std::string& change : changes) replaced = replaced || change.substr(0, change.find('=')) == name;
    if (!replaced) all.push_back(current);
  }
  all.insert(all.end(), changes.begin(), changes.end());
  return all;
}

// The pointers reach into `texts`, which must outlive them unchanged; execve needs the null at the
// end.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// With -1 the child keeps the test's stream. The file closes at exec, but the copy dup2 makes of
// it stays open.
int OpenForAppend(const std::string& path) {
  return path.empty() ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool ReadAll(int fd, void* data, std::size_t size) {
  char* bytes = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = ::read(fd, bytes, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// Between fork and exec only async-signal-safe calls: the test may have other threads.
[[noreturn]] void RunProgram(pid_t keeper, const char* directory, int out, int err, const sigset_t& mask,
                             const char* program, char* const* argv, char* const* envp) {
  ::setpgid(0, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A keeper that died before the prctl call sends no signal, but the parent id has changed by
  // then.
  if (::getppid() != keeper) ::_exit(127);
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  // An ignored signal stays ignored across exec, so these are put back to the default for the
  // program.
  for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD}) ::sigaction(signal, &standard, nullptr);
  if (directory != nullptr && ::chdir(directory) != 0) ::_exit(127);
  if (out >= 0) ::dup2(out, STDOUT_FILENO);
  if (err >= 0) ::dup2(err, STDERR_FILENO);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::execve(program, argv, envp);
  ::_exit(127);
}

// The keeper: starts the program in a group of its own, tells the test its id and, once it
// has ended, its wait status; kills the group when the test says so or dies. What the program
// left running stays until then, for the test to look at.
[[noreturn]] void Keep(pid_t test, int report, const char* directory, int out, int err, const sigset_t& mask,
                       const char* program, char* const* argv, char* const* envp) {
  // Every signal stays blocked (from the test) until the handler knows the group.
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != test) ::_exit(127);
  const pid_t self = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) ::_exit(127);
  // Parent and child both call setpgid, so the group exists whichever of them runs first.
  if (child == 0) RunProgram(self, directory, out, err, mask, program, argv, envp);
  ::setpgid(child, child);
  keptGroup = child;
  struct sigaction stop {};
  stop.sa_handler = KillKeptGroup;
  sigset_t stops;
  ::sigemptyset(&stops);
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    ::sigaction(signal, &stop, nullptr);
    ::sigaddset(&stops, signal);
  }
  ::sigprocmask(SIG_UNBLOCK, &stops, nullptr);
  // Sent without waiting for the exec: a program that cannot be run still gets an id and then ends
  // with exit code 127.
  WriteAll(report, &child, sizeof child);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      status = 127 << 8;
      break;
    }
  }
  WriteAll(report, &status, sizeof status);
  for (;;) ::pause();  // until the test stops the keeper, or dies
}

}  // namespace

ChildProcess::ChildProcess(Options options) {
  if (options.argv.empty()) return;
  // All that allocates happens before the fork, as another thread may hold the heap's lock at that
  // moment; the keeper only uses the finished pointers.
  std::string program = Resolve(options.argv.front());
  std::vector<std::string> argvTexts = options.argv;
  std::vector<std::string> envTexts = EnvironmentWith(options.environment);
  std::vector<char*> argv = Pointers(argvTexts);
  std::vector<char*> envp = Pointers(envTexts);
  const char* directory = options.directory.empty() ? nullptr : options.directory.c_str();
  const int out = OpenForAppend(options.stdoutPath);
  const int err = options.stderrPath == options.stdoutPath ? out : OpenForAppend(options.stderrPath);
  int report[2];
  // Closing at exec keeps the program from holding the write end open after the keeper has gone.
  if (::pipe2(report, O_CLOEXEC) != 0) return;

  // Blocked across the fork so that a SIGTERM cannot end the keeper before its handler is set;
  // `mask` goes back to the test and on to the program.
  sigset_t all, mask;
  ::sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &mask);
  const pid_t test = ::getpid();
  keeper_ = ::fork();
  if (keeper_ == 0) {
    ::close(report[0]);
    Keep(test, report[1], directory, out, err, mask, program.c_str(), argv.data(), envp.data());
  }
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  ::close(report[1]);
  if (out >= 0) ::close(out);
  if (err >= 0 && err != out) ::close(err);
  // This waits for the id. The test's own write end is closed by now, or a keeper that died early
  // would leave the read hanging.
  if (keeper_ < 0 || !ReadAll(report[0], &program_, sizeof program_)) {
    ::close(report[0]);
    if (keeper_ > 0) ::waitpid(keeper_, nullptr, 0);
    keeper_ = program_ = -1;
    return;
  }
  report_ = report[0];
}

ChildProcess::Options ChildProcess::Shell(const std::string& command) {
  Options options;
  options.argv = {"/bin/sh", "-c", command};
  return options;
}

ChildProcess::~ChildProcess() {
  if (keeper_ > 0) {
    Kill();
    ::kill(keeper_, SIGTERM);
    while (::waitpid(keeper_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  if (report_ >= 0) ::close(report_);
}

bool ChildProcess::running() { return keeper_ > 0 && !Wait(std::chrono::milliseconds(0)); }

void ChildProcess::Signal(int signal) {
  // Once the status is in, the keeper has reaped the program and its id may belong to another
  // process.
  if (keeper_ > 0 && !status_) ::kill(program_, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (status_ || keeper_ <= 0) return status_;
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd report{report_, POLLIN, 0};
    // A negative timeout would make poll wait for ever, so time that has run out counts as 0.
    const int ready = ::poll(&report, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0) {
      int status = 0;
      // A keeper gone without a word (killed from outside) counts as a killed program.
      status_ = ReadAll(report_, &status, sizeof status) ? status : SIGKILL;
      return status_;
    }
    // `left` is cut to whole milliseconds, so poll can return a little early; the clock decides.
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
  }
}

int ChildProcess::Kill() {
  if (keeper_ <= 0) return SIGKILL;
  ::kill(-program_, SIGKILL);
  // Killing the keeper closes the pipe's write end, which lets the second Wait finish.
  if (!Wait(std::chrono::seconds(10))) {
    ::kill(keeper_, SIGKILL);
    Wait(std::chrono::seconds(10));
  }
  return status_.value_or(SIGKILL);
}

int RunCommand(const std::string& command, std::chrono::seconds limit) {
  ChildProcess child(ChildProcess::Shell(command));
  // A quick command may have ended already; only a missing id means that it never started.
  if (!child.running() && child.pid() < 0) return 127 << 8;
  if (std::optional<int> status = child.Wait(limit)) return *status;
  std::fprintf(stderr, "the command ran over %lld s and was killed: %s\n", static_cast<long long>(limit.count()),
               command.c_str());
  return child.Kill();
}

}  // namespace mttest
