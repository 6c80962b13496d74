#pragma once

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/ChildProcess.h"

namespace mtserver {

/// A Redis of the test's own (Debian's redis-server, no persistence) on a free loopback port,
/// for tests that stop it halfway; killed at the latest when this goes. Up() is false when
/// redis-server is missing or did not start.
class OwnRedis {
 public:
  OwnRedis() {
    for (int attempt = 0; attempt < 5 && !up; ++attempt) {
      port = FreePort();
      if (port == 0) continue;
      mttest::ChildProcess::Options options;
      options.argv = {"redis-server", "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                      "--appendonly", "no", "--logfile", "/dev/null"};
      server = std::make_unique<mttest::ChildProcess>(std::move(options));
      for (int i = 0; i < 200 && !up; ++i) {
        if (Answers()) up = true;
        else if (!server->running()) break;
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!up) Stop();
    }
  }
  ~OwnRedis() { Stop(); }
  OwnRedis(const OwnRedis&) = delete;
  OwnRedis& operator=(const OwnRedis&) = delete;

  /// True while it runs.
  bool Up() const { return up; }
  /// Its redis:// URL.
  std::string Url() const { return "redis://127.0.0.1:" + std::to_string(port); }
  /// Kills it and waits until it is gone (its port then refuses connections).
  void Stop() {
    server.reset();
    up = false;
  }

 private:
  static int FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int found = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      found = ntohs(address.sin_port);
    }
    ::close(probe);
    return found;
  }
  bool Answers() const {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return connected;
  }

  std::unique_ptr<mttest::ChildProcess> server;
  int port = 0;
  bool up = false;
};

}  // namespace mtserver
