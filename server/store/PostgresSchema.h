#pragma once

#include <optional>
#include <pqxx/connection>

#include "server/store/StoreError.h"

namespace mtserver {

/// Brings a PostgreSQL database up to the store's schema: each migration runs once, in order,
/// in its own transaction, under an advisory lock so that servers starting together do not
/// race. Running it again on an up-to-date database changes nothing.
///
/// Schema (version 1):
///   mergetide_meta(key text PRIMARY KEY, value bytea)      — "device_salt": 32 random bytes;
///                                                           "schema_version": the decimal version
///   players(id bigint identity PRIMARY KEY, device_hash bytea UNIQUE, name text)
///   bests(board text, period text, window_start bigint, player_id bigint → players,
///         score bigint, reached_at bigint, PRIMARY KEY(board, period, window_start, player_id))
/// `period` is "all", "week" or "day"; `reached_at` is Micros.
class PostgresSchema {
 public:
  /// The newest schema version this build knows.
  static constexpr int Version = 2;

  /// Applies the migrations `connection`'s database lacks; a failure when one fails or the
  /// database was made by a newer build.
  static std::optional<StoreFailure> Migrate(pqxx::connection& connection);
};

}  // namespace mtserver
