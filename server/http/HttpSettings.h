#pragma once

#include <cstddef>

namespace mtserver {

/// How the HTTP side is tuned.
struct HttpSettings {
  /// Threads that answer the requests that may wait (Gate::MayWait: durable writes, long
  /// polls). A connection holds none while it waits for bytes (it costs memory only).
  std::size_t threads = 64;
  /// Event loops, a thread each: reading, writing, timers, and the answers that come at once
  /// (reads from memory). Connections are spread over them in turn.
  std::size_t loopThreads = 4;
  /// Seconds a request's header may take to arrive, from the moment the connection is ready for it.
  int headerSeconds = 10;
  /// Seconds a kept-alive connection may sit idle before its next request's header is in.
  int keepAliveSeconds = 5;
  /// Seconds a request's body may take to arrive once its header is in.
  int bodySeconds = 30;
  /// Seconds an answer may take to be written.
  int writeSeconds = 10;
  /// The largest request body, in bytes.
  std::size_t bodyLimit = 16 * 1024;
  /// The most connections one client address may hold open (0: no cap).
  std::size_t connectionsPerAddress = 256;
  /// Write one access log line per request.
  bool accessLog = true;
};

}  // namespace mtserver
