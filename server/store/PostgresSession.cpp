#include "server/store/PostgresSession.h"

#include <pqxx/nontransaction>

namespace mtserver {

PostgresSession::PostgresSession(const std::string& url) : connection(url) {
  // A submit is answered only once it is on disk: never let a server default of
  // synchronous_commit=off (or a pooler's) turn that into "probably on disk".
  pqxx::nontransaction setup(connection);
  setup.exec("SET synchronous_commit TO on");
  setup.exec("SET client_encoding TO 'UTF8'");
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
