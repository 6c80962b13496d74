// mergetide-server: the game's version file and online leaderboards.
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <string>
#include <thread>
#include <vector>

#include "app/replay/ReplayVerifier.h"
#include "server/app/ServerApp.h"
#include "server/app/ServerBackup.h"
#include "server/config/FlagParser.h"
#include "server/core/FileClock.h"
#include "server/core/SystemClock.h"
#include "server/http/LogSink.h"
#include "server/web/PlaySite.h"

namespace {

// The most a replay check reads from its standard input.
constexpr std::size_t LongestReplay = 64u << 20;
// The CPU seconds one check may use: far beyond any real game (a 10-minute one takes a few),
// so only a replay made to keep a checker busy meets it.
constexpr rlim_t CheckCpuSeconds = 600;

// `mergetide-server --check-replay SCORE [TICKET SEED]`: the child a replay check runs in
// (server/runs/ChildReplayChecker.h). Reads the replay on standard input, plays the game again
// headless (with a ticket: the replay must carry it, and its pieces are dealt from SEED) and
// writes its verdict as one JSON line; exit code 0 whenever it decided.
int CheckReplay(const char* scoreText, const char* ticket, const char* seedText) {
  // A check dies with the server that started it, even one killed with SIGKILL: the kernel
  // sends SIGKILL when the parent goes, and a parent gone already before this line is seen in
  // getppid() no longer being the one that said who it was.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (const char* parent = std::getenv("MERGETIDE_CHECK_PARENT")) {
    if (std::strtoll(parent, nullptr, 10) != static_cast<long long>(::getppid())) return 1;
  }
  const rlimit cpu{CheckCpuSeconds, CheckCpuSeconds};
  setrlimit(RLIMIT_CPU, &cpu);
  char* end = nullptr;
  const long long claimed = std::strtoll(scoreText, &end, 10);
  if (end == scoreText || *end != '\0') {
    std::fprintf(stderr, "mergetide-server: --check-replay wants the claimed score\n");
    return 2;
  }
  std::uint64_t handOutSeed = 0;
  if (seedText != nullptr) {
    handOutSeed = std::strtoull(seedText, &end, 10);
    if (end == seedText || *end != '\0' || *ticket == '\0') {
      std::fprintf(stderr, "mergetide-server: --check-replay wants a ticket and its seed after the score\n");
      return 2;
    }
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(0, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
    if (bytes.size() > LongestReplay) break;
  }
  mergetide::ReplayVerdict verdict;
  std::string error;
  if (bytes.size() > LongestReplay) {
    verdict.reason = "damaged";
    verdict.detail = "the replay is over 64 MiB";
  } else if (auto assets = mergetide::ReplayVerifier::FindAssets(error)) {
    verdict = mergetide::ReplayVerifier::Verify(bytes, claimed, *assets, ticket != nullptr ? ticket : "",
                                                handOutSeed);
  } else {
    std::fprintf(stderr, "mergetide-server: %s\n", error.c_str());
    return 1;
  }
  const nlohmann::json line{{"verified", verdict.verified},
                            {"reason", verdict.reason},
                            {"detail", verdict.detail},
                            {"game_seconds", verdict.gameSeconds}};
  std::puts(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

// The configuration file read when no --config is given: /etc/mergetide/server.conf for a
// server installed in /usr, PREFIX/etc/mergetide/server.conf for another prefix; none for a
// server run from its build folder (which has the source tree's note beside it).
static std::string DefaultConfigFile() {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || fs::exists(exe.parent_path() / "mergetide-source-tree.txt", ec)) return {};
  const fs::path prefix = exe.parent_path().parent_path();
  const fs::path etc = prefix == "/usr" ? fs::path("/etc") : prefix / "etc";
  const fs::path file = etc / "mergetide" / "server.conf";
  return fs::exists(file, ec) ? file.string() : std::string();
}

int main(int argc, char** argv) {
  if ((argc == 3 || argc == 5) && std::string_view(argv[1]) == "--check-replay") {
    return CheckReplay(argv[2], argc == 5 ? argv[3] : nullptr, argc == 5 ? argv[4] : nullptr);
  }
  std::string error;
  auto flags = mtserver::FlagParser::Parse(argc, argv, error);
  if (!flags) {
    std::fprintf(stderr, "mergetide-server: %s\n%s", error.c_str(), mtserver::FlagParser::Usage().c_str());
    return 2;
  }
  if (flags->help) {
    std::fputs(mtserver::FlagParser::Usage().c_str(), stdout);
    return 0;
  }
  if (flags->version) {
    std::puts("mergetide-server " MERGETIDE_VERSION);
    return 0;
  }
  // The configuration file first, then the command line over it.
  const std::string configFile = flags->noConfig ? std::string() : !flags->configFile.empty() ? flags->configFile
                                                                                              : DefaultConfigFile();
  if (!configFile.empty()) {
    bool unreadable = false;
    auto fileArgs = mtserver::FlagParser::ReadFile(configFile, unreadable, error);
    mtserver::ParsedFlags merged;
    if (fileArgs && !mtserver::FlagParser::Apply(*fileArgs, merged, error)) error = configFile + ": " + error;
    std::vector<std::string> lineArgs(argv + 1, argv + argc);
    if (!error.empty() || !fileArgs || !mtserver::FlagParser::Apply(lineArgs, merged, error)) {
      std::fprintf(stderr, "mergetide-server: %s\n", error.c_str());
      return unreadable ? 1 : 2;
    }
    flags = std::move(merged);
  }
  if (!flags->backupPath.empty()) {
    if (!mtserver::ServerBackup::Run(flags->config, flags->backupPath, error)) {
      std::fprintf(stderr, "mergetide-server: %s\n", error.c_str());
      return 1;
    }
    std::printf("mergetide-server: backed up into %s\n", flags->backupPath.c_str());
    return 0;
  }

  // SIGINT, SIGTERM and SIGHUP (a closed terminal) are taken by one thread with sigwait, never by a handler, so the stop
  // can do ordinary work. Blocked here, before any thread starts, so every thread inherits it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  // Without --web-dir, the browser game where this program's install or build keeps it.
  if (flags->config.webDir.empty()) {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) flags->config.webDir = mtserver::PlaySite::DefaultFolder(program.parent_path().string());
  }

  mtserver::LogSink log(stderr);
  mtserver::SystemClock systemClock;
  std::unique_ptr<mtserver::FileClock> fileClock;
  if (!flags->config.clockFile.empty()) {
    fileClock = std::make_unique<mtserver::FileClock>(flags->config.clockFile);
    if (!fileClock->Read()) {
      log.Line("mergetide-server: --clock-file " + flags->config.clockFile +
               " holds no time (seconds since 1970, UTC)");
      return 1;
    }
  }
  const mtserver::Clock& clock = fileClock ? static_cast<const mtserver::Clock&>(*fileClock) : systemClock;
  auto app = mtserver::ServerApp::Start(flags->config, clock, log, error);
  if (!app) {
    log.Line("mergetide-server: " + error);
    return 1;
  }
  std::atomic<bool> ended{false};
  std::thread stopper([&] {
    int signal = 0;
    sigwait(&stopSignals, &signal);
    if (ended) return;  // woken by main below: Serve ended by itself
    log.Line(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : signal == SIGHUP ? "SIGHUP" : "SIGTERM"));
    app->Stop();
  });
  const bool served = app->Serve();
  // Serve ended by itself: wake the stopper so it can be joined.
  if (!served) {
    ended = true;
    pthread_kill(stopper.native_handle(), SIGTERM);
  }
  stopper.join();
  app.reset();
  log.Line(served ? "stopped; every acknowledged write is on disk" : "mergetide-server: could not serve");
  return served ? 0 : 1;
}
