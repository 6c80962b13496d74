#pragma once

#include <memory>
#include <string>

#include "server/http/Gate.h"
#include "server/http/HttpSettings.h"
#include "server/http/LogSink.h"

namespace mtserver {

/// The HTTP server, event-driven (Boost.Beast on Asio): every connection waits for its bytes
/// without a thread of its own, so slow and idle clients cost memory only. A request's header
/// must arrive within HttpSettings::headerSeconds; each client address holds at most
/// connectionsPerAddress connections (more are closed as they come); requests sent one after
/// another on a connection (pipelined) are answered one at a time, in order. Every request
/// passes the Gate; answers it refuses itself (a malformed request, a body over the limit)
/// have the same JSON error shape. One access log line per request (client, method, path,
/// status, size, error code — never a header, token or body). TCP_NODELAY, a wide listen
/// queue, no SO_REUSEPORT (a port in use is an error). The open-file limit is raised to the
/// hard limit when it binds.
class HttpServer {
 public:
  /// A server whose requests pass `gate`, logging to `log`.
  HttpServer(Gate& gate, LogSink& log, const HttpSettings& settings);
  /// Stops (if it still serves) and joins its threads.
  ~HttpServer();

  /// Binds `host`:`port` (0: any free port). The port bound, or -1 when it cannot.
  int Bind(const std::string& host, int port);
  /// Serves until Stop; returns false when it could not serve at all (nothing bound).
  bool Serve();
  /// Stops accepting, closes every connection waiting for a request (idle or slow) at once,
  /// lets each request being answered finish, then makes Serve return. Safe from any thread,
  /// and before Serve has started.
  void Stop();
  /// True while Serve is accepting connections.
  bool Running() const;
  /// The connections open now (for the tests and the benchmarks).
  std::size_t OpenConnections() const;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine;
};

}  // namespace mtserver
