#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace mtserver {

/// One use of a prepared statement that its SqliteConnection keeps: values are bound by
/// position (the only way a value reaches SQL), and the statement is reset and its
/// bindings cleared when this goes out of scope, ready for the next use.
class SqliteStatement {
 public:
  /// Uses `statement` (owned by its connection).
  explicit SqliteStatement(sqlite3_stmt* statement) : statement(statement) {}
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  /// Binds an integer to parameter `index` (from 1).
  SqliteStatement& Bind(int index, std::int64_t value);
  /// Binds UTF-8 text to parameter `index` (from 1).
  SqliteStatement& BindText(int index, std::string_view text);
  /// Binds raw bytes to parameter `index` (from 1).
  SqliteStatement& BindBlob(int index, std::string_view bytes);
  /// Runs one step: SQLITE_ROW, SQLITE_DONE or an error code.
  int Step();
  /// Integer column `index` (from 0) of the current row.
  std::int64_t Int(int index) const;
  /// True when column `index` (from 0) of the current row is NULL.
  bool Null(int index) const;
  /// Text or blob column `index` (from 0) of the current row, byte for byte.
  std::string Text(int index) const;

 private:
  sqlite3_stmt* statement;
};

}  // namespace mtserver
