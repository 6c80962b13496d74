#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace mtserver {

/// How many connections each client address holds open, capped: a connection is taken when
/// it is accepted and given back when it closes. Thread-safe.
class ConnectionCap {
 public:
  /// At most `perAddress` open connections from one address (0: no cap).
  explicit ConnectionCap(std::size_t perAddress) : perAddress(perAddress) {}

  /// Counts one more connection from `address`; false (and nothing counted) when it already has its cap.
  bool Take(const std::string& address);
  /// Counts one connection from `address` less.
  void Give(const std::string& address);
  /// The connections open from `address`.
  std::size_t Open(const std::string& address) const;

 private:
  const std::size_t perAddress;
  mutable std::mutex mutex;
  std::unordered_map<std::string, std::size_t> open;  // guarded by mutex; no zero entries
};

}  // namespace mtserver
