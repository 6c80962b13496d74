/*
 * Wraps one use of a prepared statement as bind, step, then read columns, with the destructor
 * making it ready for the next use.
 */
#include "server/store/SqliteStatement.h"

#include <sqlite3.h>

namespace mtserver {

SqliteStatement::~SqliteStatement() {
  // Reset comes before clearing: it ends a run that stopped on a row, and sqlite3_reset alone
  // would keep the old bindings.
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
  sqlite3_bind_int64(statement, index, value);
  return *this;
}

SqliteStatement& SqliteStatement::BindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's view may end before Step.
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::string_view bytes) {
  sqlite3_bind_blob64(statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
  return *this;
}

int SqliteStatement::Step() { return sqlite3_step(statement); }

std::int64_t SqliteStatement::Int(int index) const { return sqlite3_column_int64(statement, index); }

bool SqliteStatement::Null(int index) const { return sqlite3_column_type(statement, index) == SQLITE_NULL; }

std::string SqliteStatement::Text(int index) const {
  // Null comes back for NULL and for an empty blob; both become an empty string.
  const void* bytes = sqlite3_column_blob(statement, index);
  const int size = sqlite3_column_bytes(statement, index);
  return bytes == nullptr ? std::string{} : std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
}

}  // namespace mtserver
