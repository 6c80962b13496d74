#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <httplib.h>

#include "server/http/Gate.h"
#include "server/http/LogSink.h"

namespace mtserver {

/// How the HTTP side is tuned.
struct HttpSettings {
  /// Worker threads. httplib gives each open connection a worker for as long as it is kept
  /// alive, so this is also the number of connections served at once.
  std::size_t threads = 64;
  /// Requests one kept-alive connection may make before the server closes it.
  std::size_t keepAliveRequests = 100'000;
  /// Seconds an idle kept-alive connection is held open (a stop waits at most this long).
  std::time_t keepAliveSeconds = 5;
  /// The largest request body, in bytes.
  std::size_t bodyLimit = 16 * 1024;
  /// Write one access log line per request.
  bool accessLog = true;
};

/// The HTTP server (cpp-httplib): TCP_NODELAY, long keep-alive, a thread pool, a wide
/// listen queue, no SO_REUSEPORT (a port in use is an error), the body limit, the Gate as its pre-routing handler, one access log line per request (method,
/// path, status, size, error code — never a header, token or body), and JSON for the errors
/// httplib answers itself.
class HttpServer {
 public:
  /// A server whose requests pass `gate`, logging to `log`.
  HttpServer(Gate& gate, LogSink& log, const HttpSettings& settings);

  /// Binds `host`:`port` (0: any free port). The port bound, or -1 when it cannot.
  int Bind(const std::string& host, int port);
  /// Serves until Stop; returns false when it could not serve at all.
  bool Serve();
  /// Stops accepting, lets each connection finish its request, and makes Serve return.
  /// Safe from any thread, and before Serve has started.
  void Stop();
  /// True while Serve is accepting connections.
  bool Running() const { return server.is_running(); }

 private:
  httplib::Server server;
  socket_t listenSocket = -1;  // the socket Bind made, to widen its listen queue
};

}  // namespace mtserver
