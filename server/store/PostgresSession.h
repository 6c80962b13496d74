#pragma once

#include <memory>
#include <pqxx/connection>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace mtserver {

/// One connection to PostgreSQL, used by one thread at a time (PostgresPool hands it out).
/// It remembers which statements it has prepared, so each is parsed once per connection.
class PostgresSession {
 public:
  /// A statement a session prepares as soon as it connects: name and SQL.
  using Statement = std::pair<std::string, std::string>;

  /// Connects to `url` (a libpq connection URI) and prepares `statements`; throws
  /// pqxx::broken_connection when it cannot. Every session commits synchronously and talks
  /// UTF-8, whatever the server's defaults are.
  PostgresSession(const std::string& url, const std::vector<Statement>& statements);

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
