#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/runs/RunRecord.h"
#include "server/runs/TicketRecord.h"
#include "server/store/StoreResult.h"

namespace mtserver {

/// The durable record of replay uploads and their bytes (SQLite in the data dir, or the
/// PostgreSQL database). Every method may be called from any thread; a change is durable
/// when its call returns, and a failed call changed nothing. Values reach SQL only as bound
/// parameters.
class RunStore {
 public:
  virtual ~RunStore() = default;

  /// Stores a new, queued run with its replay's bytes. A run with a ticket marks that ticket
  /// used by it in the same transaction: false, and nothing stored, when the ticket is not
  /// there or was used already (two uploads with one ticket: one of them wins).
  virtual StoreResult<bool> Add(const RunRecord& run, std::string_view replay) = 0;
  /// Records the decision on a run (status Verified or Refused, its reason, improved, when).
  virtual StoreResult<Done> Decide(const RunRecord& run) = 0;
  /// The run with `id`, without its bytes; nothing when there is none.
  virtual StoreResult<std::optional<RunRecord>> Find(std::string_view id) = 0;
  /// The replay bytes of the run with `id`; nothing when there is none.
  virtual StoreResult<std::optional<std::string>> Replay(std::string_view id) = 0;
  /// Every run not yet decided, oldest first (to queue them again at start).
  virtual StoreResult<std::vector<RunRecord>> Undecided() = 0;
  /// Stores a ticket just handed out (unused).
  virtual StoreResult<Done> AddTicket(const TicketRecord& ticket) = 0;
  /// The ticket with `id`; nothing when there is none.
  virtual StoreResult<std::optional<TicketRecord>> FindTicket(std::string_view id) = 0;
  /// Calls `visit` for every verified run, oldest decision first (the rows' replay ids).
  virtual StoreResult<Done> ScanVerified(const std::function<void(const RunRecord&)>& visit) = 0;
};

}  // namespace mtserver
