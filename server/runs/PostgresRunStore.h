#pragma once

#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>

#include "server/runs/RunStore.h"

namespace mtserver {

/// The runs and their replays in the PostgreSQL database the servers share (table `runs`,
/// made by the first server that needs it). One connection, one call at a time, committed
/// synchronously; a broken connection is made again on the next call.
class PostgresRunStore : public RunStore {
 public:
  /// Connects to `url` and makes the table when missing; nothing, with `failure`, when it cannot.
  static std::unique_ptr<PostgresRunStore> Open(const std::string& url, StoreFailure& failure);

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
  explicit PostgresRunStore(std::string url) : url(std::move(url)) {}
  // Runs `work` on the connection (made again when it broke); a failure naming `what` otherwise.
  template <class T, class Work>
  StoreResult<T> With(const char* what, Work work);

  std::string url;
  std::mutex lock;
  std::unique_ptr<pqxx::connection> connection;
};

}  // namespace mtserver
