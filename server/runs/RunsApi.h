#pragma once

#include <cstddef>

#include "server/core/Clock.h"
#include "server/core/Leaderboards.h"
#include "server/http/HttpRequest.h"
#include "server/http/HttpResponse.h"
#include "server/limits/AbuseLimits.h"
#include "server/runs/RunStore.h"
#include "server/runs/RunTickets.h"
#include "server/runs/VerifyPool.h"

namespace mtserver {

/// The routes of verified submits: a run ticket when a game starts (POST /v1/runs/tickets), a
/// replay upload with its ticket (POST /v1/runs), its run's state with a long-poll
/// (GET /v1/runs/{id}?wait=S), and a verified run's replay for anyone (GET /v1/replays/{id}).
/// Reached only through the Gate, so the path, size, token and the early limit check are done.
class RunsApi {
 public:
  /// The longest wait a status request may ask for, in seconds.
  static constexpr std::int64_t LongestWait = 10;
  /// Seconds a caller refused for a full queue is told to wait.
  static constexpr std::int64_t FullQueueRetry = 5;

  /// Handlers over these parts, none owned; with `verify`, an upload needs its ticket.
  RunsApi(Leaderboards& leaderboards, AbuseLimits& limits, RunStore& store, VerifyPool& pool, RunTickets& tickets,
          const Clock& clock, bool verify);

  /// POST /v1/runs/tickets {"board": B}: a fresh ticket, {ticket, seed, expires_in}.
  void Ticket(PlayerId caller, const HttpRequest& request, HttpResponse& response);
  /// POST /v1/runs?board=B&score=N&ticket=T with the replay's bytes: 202 with the queued run's
  /// id; a ticket that is not the caller's, used, expired or unknown is refused at once.
  void Upload(PlayerId caller, const HttpRequest& request, HttpResponse& response);
  /// GET /v1/runs/{id}?wait=S: the run's state, waiting up to S seconds for its decision.
  void Status(PlayerId caller, const HttpRequest& request, HttpResponse& response);
  /// GET /v1/replays/{id}: a verified run's replay bytes.
  void Replay(const HttpRequest& request, HttpResponse& response);

 private:
  // The run `id` as it stands: undecided in the pool, else as stored; nothing when unknown
  // (or a 5xx sent, with `failed` set).
  std::optional<RunRecord> Look(const std::string& id, HttpResponse& response, bool& failed);

  Leaderboards& leaderboards;
  AbuseLimits& limits;
  RunStore& store;
  VerifyPool& pool;
  RunTickets& tickets;
  const Clock& clock;
  bool verify;
};

}  // namespace mtserver
