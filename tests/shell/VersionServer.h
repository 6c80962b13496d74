#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

namespace mergetide::testing {

/// A web server on 127.0.0.1 at a port the system picks, serving version files for the
/// start control's check: "/version.txt" serves `body` (settable at any time), and a few
/// fixed pages serve the awkward answers. Stops and joins on destruction.
class VersionServer {
 public:
  /// Bytes the chunked ten-megabyte page has handed to the socket so far.
  std::atomic<std::size_t> hugeBytesSent{0};

  VersionServer() {
    server_.Get("/version.txt", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(body_, "text/plain");
    });
    server_.Get("/never/version.txt", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 250 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      res.set_content("oldVersion : 1.0.0\n", "text/plain");
    });
    server_.Get("/huge/version.txt", [](const httplib::Request&, httplib::Response& res) {
      std::string body = "oldVersion : 1.0.0\nnewestVersion : 1.0.0\n";
      body.resize(10 * 1024 * 1024, '#');
      res.set_content(body, "text/plain");
    });
    server_.Get("/huge-chunked/version.txt", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](std::size_t, httplib::DataSink& sink) {
        const std::string chunk(64 * 1024, '#');
        while (hugeBytesSent < 10u * 1024 * 1024 && !stopping_) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
          hugeBytesSent += chunk.size();
        }
        sink.done();
        return true;
      });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~VersionServer() { Stop(); }
  VersionServer(const VersionServer&) = delete;
  VersionServer& operator=(const VersionServer&) = delete;

  /// Stops serving (later requests are refused).
  void Stop() {
    stopping_ = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  /// What "/version.txt" serves from now on.
  void SetBody(std::string body) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
  }
  /// The base address, for --server: "http://127.0.0.1:PORT" plus `path`.
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::string body_ = "oldVersion : 1.0.0\nnewestVersion : 1.0.0\n";
  std::atomic<bool> stopping_{false};
  int port_ = 0;
  std::thread thread_;
};

}  // namespace mergetide::testing
