#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "server/runs/RunStore.h"
#include "server/store/SqliteConnection.h"

namespace mtserver {

/// The runs and their replays in an SQLite file of their own (`runs.db` in the data dir), in
/// WAL mode with full syncs: one connection, one call at a time (uploads come at most once in
/// a player's submit interval, so it is never the bottleneck).
class SqliteRunStore : public RunStore {
 public:
  /// Opens (or makes) the file at `path`; nothing, with `failure` set, when it cannot.
  static std::unique_ptr<SqliteRunStore> Open(const std::string& path, StoreFailure& failure);

  /// Stores a queued run and its bytes, its ticket marked used.
  StoreResult<bool> Add(const RunRecord& run, std::string_view replay) override;
  /// Stores a ticket.
  StoreResult<Done> AddTicket(const TicketRecord& ticket) override;
  /// The ticket with `id`.
  StoreResult<std::optional<TicketRecord>> FindTicket(std::string_view id) override;
  /// Records a decision.
  StoreResult<Done> Decide(const RunRecord& run) override;
  /// The run with `id`.
  StoreResult<std::optional<RunRecord>> Find(std::string_view id) override;
  /// The replay bytes of `id`.
  StoreResult<std::optional<std::string>> Replay(std::string_view id) override;
  /// The undecided runs, oldest first.
  StoreResult<std::vector<RunRecord>> Undecided() override;
  /// Every verified run, oldest decision first.
  StoreResult<Done> ScanVerified(const std::function<void(const RunRecord&)>& visit) override;

 private:
  explicit SqliteRunStore(std::unique_ptr<SqliteConnection> db) : db(std::move(db)) {}

  std::mutex lock;
  std::unique_ptr<SqliteConnection> db;
};

}  // namespace mtserver
