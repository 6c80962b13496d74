#include "server/http/HttpServer.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/http/ConnectionSet.h"
#include "server/http/HttpConnection.h"
#include "server/http/OpenFileLimit.h"

namespace mtserver {
namespace {

namespace asio = boost::asio;
using boost::asio::ip::tcp;

// The peer's address as the limits and the log write it (an IPv4-mapped IPv6 peer as IPv4).
std::string AddressText(const asio::ip::address& address) {
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
  }
  return address.to_string();
}

}  // namespace

// The event loops (one thread each, so a connection's steps never contend for a lock), the
// worker threads, the listening socket and the connections.
struct HttpServer::Engine {
  Engine(Gate& gate, LogSink& log, const HttpSettings& settings)
      : gate(gate),
        log(log),
        settings(settings),
        connections(settings.connectionsPerAddress),
        workers(std::max<std::size_t>(1, settings.threads)),
        acceptor(Loop(0)),
        acceptRetry(Loop(0)) {}

  // The loops, made on first use; loop 0 also accepts.
  asio::io_context& Loop(std::size_t i) {
    if (loops.empty()) {
      for (std::size_t n = 0; n < std::max<std::size_t>(1, settings.loopThreads); ++n) {
        loops.push_back(std::make_unique<asio::io_context>(1));
        // Each loop runs until the stop, with or without connections.
        keepRunning.push_back(asio::make_work_guard(*loops.back()));
      }
    }
    return *loops[i];
  }

  // Takes the next connection, on the next loop in turn; every one taken is admitted under the
  // cap or closed at once.
  void Accept() {
    asio::io_context& loop = Loop(nextLoop++ % loops.size());
    acceptor.async_accept(loop, [this](boost::system::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
      if (error) {
        // Out of file descriptors, most likely: try again in a moment rather than spin.
        acceptRetry.expires_after(std::chrono::milliseconds(50));
        acceptRetry.async_wait([this](boost::system::error_code waited) {
          if (!waited) Accept();
        });
        return;
      }
      Take(std::move(socket));
      Accept();
    });
  }

  void Take(tcp::socket socket) {
    boost::system::error_code error;
    const tcp::endpoint remote = socket.remote_endpoint(error);
    if (error) return;
    std::string peer = AddressText(remote.address());
    if (!connections.Admit(peer)) {
      // Over its cap: closed before a byte is read.
      socket.close(error);
      return;
    }
    socket.set_option(tcp::no_delay(true), error);
    auto connection = std::make_shared<HttpConnection>(std::move(socket), std::move(peer), connections, gate, log,
                                                       settings, workers);
    connections.Add(connection);
    connection->Start();
    // A stop that came while this one was being taken did not see it.
    if (stopped) connection->Interrupt();
  }

  Gate& gate;
  LogSink& log;
  const HttpSettings settings;
  // Before the loops: the connections their handlers still hold leave the set as they go.
  ConnectionSet connections;
  std::vector<std::unique_ptr<asio::io_context>> loops;
  std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keepRunning;
  // After the loops: joined first, so no answer is posted to a loop that is gone.
  asio::thread_pool workers;
  tcp::acceptor acceptor;
  asio::steady_timer acceptRetry;
  std::size_t nextLoop = 0;  // only the accepting loop touches it
  std::atomic<bool> stopped{false};
  std::atomic<bool> running{false};
  bool bound = false;
};

HttpServer::HttpServer(Gate& gate, LogSink& log, const HttpSettings& settings)
    : engine(std::make_unique<Engine>(gate, log, settings)) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Bind(const std::string& host, int port) {
  if (port < 0 || port > 65535) return -1;
  OpenFileLimit::RaiseToHard();
  boost::system::error_code error;
  tcp::resolver resolver(engine->Loop(0));
  const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, error);
  if (error || found.empty()) return -1;
  const tcp::endpoint where = found.begin()->endpoint();
  tcp::acceptor& acceptor = engine->acceptor;
  acceptor.open(where.protocol(), error);
  if (error) return -1;
  // SO_REUSEADDR only: with SO_REUSEPORT a second server on the same port would start
  // without a word and take half the connections.
  acceptor.set_option(asio::socket_base::reuse_address(true), error);
  acceptor.bind(where, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) {
    acceptor.close(error);
    return -1;
  }
  engine->bound = true;
  return acceptor.local_endpoint(error).port();
}

bool HttpServer::Serve() {
  if (!engine->bound) return false;
  if (engine->stopped) return true;
  asio::post(engine->Loop(0), [this] { engine->Accept(); });
  engine->running = true;
  // The stop may have come between the check and the flag: it is seen below, as the loop
  // has the accept to run first.
  if (engine->stopped) Stop();
  std::vector<std::thread> threads;
  for (std::size_t i = 1; i < engine->loops.size(); ++i) {
    threads.emplace_back([loop = engine->loops[i].get()] { loop->run(); });
  }
  engine->loops[0]->run();
  for (std::thread& thread : threads) thread.join();
  engine->running = false;
  return true;
}

void HttpServer::Stop() {
  if (engine->stopped.exchange(true)) return;
  asio::post(engine->Loop(0), [engine = engine.get()] {
    boost::system::error_code ignored;
    engine->acceptor.close(ignored);
    engine->acceptRetry.cancel();
    // From now on each loop runs only as long as its connections.
    for (auto& guard : engine->keepRunning) guard.reset();
  });
  engine->connections.InterruptAll();
}

bool HttpServer::Running() const { return engine->running; }

std::size_t HttpServer::OpenConnections() const { return engine->connections.Size(); }

}  // namespace mtserver
