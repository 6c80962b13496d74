#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/http/ConnectionCap.h"

namespace mtserver {

class HttpConnection;

/// The server's open connections: admitted under the per-address cap, known while they live,
/// so a stop can reach every one. Thread-safe.
class ConnectionSet {
 public:
  /// A set whose client addresses may each hold `perAddress` connections (0: no cap).
  explicit ConnectionSet(std::size_t perAddress) : cap(perAddress) {}

  /// Counts a new connection from `address`; false when that address already holds its cap.
  bool Admit(const std::string& address) { return cap.Take(address); }
  /// Knows `connection` (admitted before) until Remove.
  void Add(const std::shared_ptr<HttpConnection>& connection);
  /// Forgets `connection` and gives its place under `address`'s cap back (its destructor calls this).
  void Remove(HttpConnection* connection, const std::string& address);
  /// Tells every connection the server stops (HttpConnection::Interrupt).
  void InterruptAll();
  /// The connections open now.
  std::size_t Size() const;

 private:
  ConnectionCap cap;
  mutable std::mutex mutex;
  std::unordered_map<HttpConnection*, std::weak_ptr<HttpConnection>> live;  // guarded by mutex
};

}  // namespace mtserver
