// mergetide-server: the game's version file and online leaderboards.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "server/app/ServerApp.h"
#include "server/config/FlagParser.h"
#include "server/core/SystemClock.h"
#include "server/http/LogSink.h"

int main(int argc, char** argv) {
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

  // SIGINT and SIGTERM are taken by one thread with sigwait, never by a handler, so the stop
  // can do ordinary work. Blocked here, before any thread starts, so every thread inherits it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  mtserver::LogSink log(stderr);
  mtserver::SystemClock clock;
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
    log.Line(std::string("stopping on ") + (signal == SIGINT ? "SIGINT" : "SIGTERM"));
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
