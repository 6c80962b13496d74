#pragma once

#include <memory>
#include <pqxx/connection>
#include <string>
#include <unordered_set>

namespace mtserver {

/// One connection to PostgreSQL, used by one thread at a time (PostgresPool hands it out).
/// It remembers which statements it has prepared, so each is parsed once per connection.
class PostgresSession {
 public:
  /// Connects to `url` (a libpq connection URI); throws pqxx::broken_connection when it cannot.
  /// Every session commits synchronously and talks UTF-8, whatever the server's defaults are.
  explicit PostgresSession(const std::string& url);

  /// The connection itself.
  pqxx::connection& Connection() { return connection; }
  /// Prepares `sql` under `name` unless this connection already has; returns `name`.
  std::string Prepared(const std::string& name, const std::string& sql);
  /// True while the connection is usable.
  bool Open() const;

 private:
  pqxx::connection connection;
  std::unordered_set<std::string> prepared;
};

}  // namespace mtserver
