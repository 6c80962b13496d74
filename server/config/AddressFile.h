#pragma once

#include <string>

namespace mtserver {

/// The file --address-file names: where a running server can be reached, for the game that
/// started it and for a second game on the same data. Two lines:
///   http://127.0.0.1:PORT   the base address (a wildcard bind is reached through loopback)
///   PID                     the server's process id
/// Written whole (temporary file, then renamed) once the server listens; removed at a clean
/// stop while it still names this process.
class AddressFile {
 public:
  /// The base address a client on this machine reaches `bind`:`port` at.
  static std::string UrlOf(const std::string& bind, int port);
  /// Writes `url` and this process's id to `path`; false, with the reason in `error`, when it cannot.
  static bool Write(const std::string& path, const std::string& url, std::string& error);
  /// Removes `path` if it still names this process.
  static void RemoveIfOurs(const std::string& path);
};

}  // namespace mtserver
