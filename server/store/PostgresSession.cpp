#include "server/store/PostgresSession.h"

#include <pqxx/nontransaction>

namespace mtserver {

PostgresSession::PostgresSession(const std::string& url, const std::vector<Statement>& statements) : connection(url) {
  // A submit is answered only once it is on disk: never let a server default of
  // synchronous_commit=off (or a pooler's) turn that into "probably on disk".
  pqxx::nontransaction setup(connection);
  setup.exec("SET synchronous_commit TO on");
  setup.exec("SET client_encoding TO 'UTF8'");
  // Prepared now, on a connection known to be alive, rather than on first use, when a
  // connection that died meanwhile would fail inside libpqxx's lazy preparation.
  for (const auto& [name, sql] : statements) {
    Prepared(name, sql);
    connection.prepare_now(name);
  }
}

std::string PostgresSession::Prepared(const std::string& name, const std::string& sql) {
  if (prepared.insert(name).second) {
    try {
      connection.prepare(name, sql);
    } catch (...) {
      prepared.erase(name);
      throw;
    }
  }
  return name;
}

bool PostgresSession::Open() const { return connection.is_open(); }

}  // namespace mtserver
