#pragma once

#include <httplib.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "TempDir.h"
#include "server/app/ServerApp.h"
#include "server/core/ManualClock.h"
#include "support/BuildPaths.h"

namespace mtserver {

/// A whole server in this process on a free loopback port, with a clock the test moves.
/// Stopped and joined when it goes; its data dir may outlive it (for restarts).
class TestServer {
 public:
  /// 2027-01-06 12:00 UTC, a Wednesday.
  static constexpr Micros DefaultStart = 1'799'236'800LL * 1'000'000;

  /// Starts on `dataDir` with `limits`, believing X-Forwarded-For from `trustedProxies`.
  TestServer(const std::string& dataDir, AbuseSettings limits = AbuseSettings{0, 0, 0, 0, 0}, Micros start = DefaultStart,
             std::vector<ClientAddress::Network> trustedProxies = {})
      : TestServer(dataDir, PlainSubmits(limits, std::move(trustedProxies)), start) {}
  /// Starts with `config` (its port, data dir and log made the test server's own; its replay
  /// checks in the server program, never in this test program).
  TestServer(const std::string& dataDir, ServerConfig config, Micros start = DefaultStart)
      : clock(start), log(Sink()) {
    config.port = 0;
    config.dataDir = dataDir;
    config.accessLog = false;
    if (config.threads == 0) config.threads = 16;
    if (config.checkerProgram.empty()) config.checkerProgram = MERGETIDE_SERVER_BINARY;
    std::string error;
    app = ServerApp::Start(config, clock, log, error);
    if (!app) {
      std::fprintf(stderr, "test server did not start: %s\n", error.c_str());
      return;
    }
    thread = std::thread([this] { app->Serve(); });
  }
  ~TestServer() { Stop(); }

  /// Stops it and waits until it has, the store closed.
  void Stop() {
    if (!app) return;
    app->Stop();
    if (thread.joinable()) thread.join();
    app.reset();
  }

  /// True when it started.
  bool Up() const { return app != nullptr; }
  /// Its port.
  int Port() const { return app ? app->Port() : 0; }
  /// A client for it (keep-alive on).
  std::unique_ptr<httplib::Client> Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", Port());
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);  // else Nagle holds the body back for the server's delayed ACK
    client->set_read_timeout(10, 0);
    return client;
  }

  ManualClock clock;

 private:
  // The leaderboard API's own tests rank plain submits, as a --no-verify server does.
  static ServerConfig PlainSubmits(AbuseSettings limits, std::vector<ClientAddress::Network> trustedProxies) {
    ServerConfig config;
    config.limits = limits;
    config.verify = false;
    config.trustedProxies = std::move(trustedProxies);
    return config;
  }
  static std::FILE* Sink() {
    static std::FILE* devNull = std::fopen("/dev/null", "w");
    return devNull;
  }

  LogSink log;
  std::unique_ptr<ServerApp> app;
  std::thread thread;
};

}  // namespace mtserver
