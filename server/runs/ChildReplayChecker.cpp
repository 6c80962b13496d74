#include "server/runs/ChildReplayChecker.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <vector>

extern char** environ;

namespace mtserver {
namespace {

// The most a child may write back: one short JSON line.
constexpr std::size_t LongestAnswer = 64 * 1024;

ReplayCheck Damaged(std::string detail) {
  ReplayCheck check;
  check.reason = "damaged";
  check.detail = std::move(detail);
  return check;
}

// Writes all of `bytes` to the pipe; false when the child stopped reading. SIGPIPE is held
// back on this thread for the write (the child may end early), so the write fails instead.
bool WriteAll(int fd, const std::string& bytes) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  std::size_t at = 0;
  bool ok = true;
  while (at < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) {
      ok = false;
      break;
    }
    at += static_cast<std::size_t>(wrote);
  }
  if (!ok) {
    // Take the SIGPIPE this write raised before the mask goes back.
    const timespec none{0, 0};
    sigtimedwait(&pipe, nullptr, &none);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return ok;
}

}  // namespace

ReplayCheck ChildReplayChecker::Check(const std::string& replay, Score claimed, std::string_view ticket,
                                      std::uint64_t handOutSeed) {
  int in[2], out[2];
  ReplayCheck noPipe;
  noPipe.unavailable = true;
  noPipe.detail = std::string("cannot make a pipe for the check: ") + std::strerror(errno);
  if (::pipe2(in, O_CLOEXEC) != 0) return noPipe;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return noPipe;
  }
  // The child starts with no signal blocked and the stop signals at their defaults, whatever
  // this thread holds back (the server takes SIGTERM and SIGINT on one thread of its own, so
  // every other thread blocks them): SIGTERM ends a check, and a pipe closed under it ends it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int signal : {SIGTERM, SIGINT, SIGPIPE, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // It learns who its parent is, to die with it (see main's CheckReplay).
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (std::strncmp(*entry, "MERGETIDE_CHECK_PARENT=", 23) != 0) environment.emplace_back(*entry);
  }
  environment.push_back("MERGETIDE_CHECK_PARENT=" + std::to_string(::getpid()));
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // Nothing else of the server (its sockets, its databases) goes with the child.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::string score = std::to_string(claimed);
  std::string flag = "--check-replay";
  std::string ticketText(ticket);
  std::string seedText = std::to_string(handOutSeed);
  std::vector<char*> argv{program.data(), flag.data(), score.data()};
  if (!ticketText.empty()) {
    argv.push_back(ticketText.data());
    argv.push_back(seedText.data());
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  int spawned = 0;
  {
    std::lock_guard guard(lock);
    if (cancelled) {
      spawned = -1;
    } else {
      spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), envp.data());
      if (spawned == 0) running.insert(pid);
    }
  }
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(in[0]);
  ::close(out[1]);
  if (spawned != 0) {
    ::close(in[1]);
    ::close(out[0]);
    if (spawned < 0) {
      ReplayCheck check;
      check.cancelled = true;
      return check;
    }
    ReplayCheck check;
    check.unavailable = true;
    check.detail = "cannot start the checker " + program + ": " + std::strerror(spawned);
    return check;
  }

  WriteAll(in[1], replay);
  ::close(in[1]);
  std::string answer;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(out[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (answer.size() < LongestAnswer) answer.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(out[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  bool wasCancelled = false;
  {
    std::lock_guard guard(lock);
    running.erase(pid);
    wasCancelled = cancelled;
  }
  if (wasCancelled) {
    ReplayCheck check;
    check.cancelled = true;
    return check;
  }
  // A replay that crashes the game, or keeps it busy past its CPU limit, ends its child by a
  // signal: damaged. A child that could not check at all (no game files) is the server's fault.
  if (WIFSIGNALED(status)) return Damaged("the check ended by signal " + std::to_string(WTERMSIG(status)));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ReplayCheck check;
    check.unavailable = true;
    check.detail = "the checker exited with " + std::to_string(WEXITSTATUS(status)) + " (see its words above)";
    return check;
  }
  const nlohmann::json verdict = nlohmann::json::parse(answer, nullptr, false);
  if (!verdict.is_object() || !verdict.contains("verified") || !verdict["verified"].is_boolean() ||
      !verdict.contains("reason") || !verdict["reason"].is_string()) {
    return Damaged("the check answered something else than a verdict");
  }
  ReplayCheck check;
  check.verified = verdict["verified"].get<bool>();
  check.reason = check.verified ? "" : verdict["reason"].get<std::string>();
  if (!check.verified && check.reason != "replay_mismatch" && check.reason != "version_unknown" &&
      check.reason != "ticket_not_yours" && check.reason != "replay_too_long") {
    check.reason = "damaged";
  }
  if (verdict.contains("detail") && verdict["detail"].is_string()) check.detail = verdict["detail"].get<std::string>();
  if (verdict.contains("game_seconds") && verdict["game_seconds"].is_number()) {
    check.gameSeconds = verdict["game_seconds"].get<double>();
  }
  return check;
}

void ChildReplayChecker::CancelAll() {
  std::lock_guard guard(lock);
  cancelled = true;
  for (pid_t pid : running) ::kill(pid, SIGKILL);
}

}  // namespace mtserver
