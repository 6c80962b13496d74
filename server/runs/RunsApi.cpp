/*
 * Answers the HTTP calls on runs: handing out a ticket, taking a replay upload, reporting a run's
 * status and serving a verified replay. An upload passes its parameter checks, its ticket, a
 * reserved place in the pool and the submit limit before it is stored and queued; the 202 answer
 * comes without waiting for the check. Status joins the pool's view of undecided runs with the
 * stored record. A step that fails writes its error reply and returns, so later steps rely on what
 * earlier ones established.
 */
#include "server/runs/RunsApi.h"

#include <nlohmann/json.hpp>

#include "server/auth/SecureRandom.h"
#include "server/http/ErrorReply.h"
#include "server/http/WholeNumber.h"

namespace mtserver {
namespace {

using nlohmann::json;

// A run id: 32 lowercase hex digits.
bool RunIdShape(std::string_view id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

std::string NewRunId() {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string id;
  // 16 random bytes give 32 digits, the length RunIdShape asks for. Taking each byte as unsigned
  // keeps the shift from yielding a negative index.
  for (unsigned char byte : SecureRandom::Bytes(16)) {
    id += Digits[byte >> 4];
    id += Digits[byte & 15];
  }
  return id;
}

// The last path segment after `prefix` ("/v1/runs/"), or empty.
std::string_view IdAfter(std::string_view path, std::string_view prefix) {
  // The empty result fails the shape check in both callers, so a path without the prefix ends as
  // their 404.
  if (!path.starts_with(prefix)) return {};
  return path.substr(prefix.size());
}

void BadRequest(HttpResponse& response, std::string_view message) {
  ErrorReply::Send(response, 400, "bad_request", message);
}

void StoreTrouble(HttpResponse& response, const StoreFailure& failure) {
  // Only an unavailable store gets the 503 that invites another try. The failure's own details
  // stay out of the reply.
  if (failure.error == StoreError::Unavailable) {
    ErrorReply::Send(response, 503, "unavailable", "the leaderboard is busy; try again");
  } else {
    ErrorReply::Send(response, 500, "internal", "internal error");
  }
}

}  // namespace

RunsApi::RunsApi(Leaderboards& leaderboards, AbuseLimits& limits, RunStore& store, VerifyPool& pool,
                 RunTickets& tickets, const Clock& clock, bool verify)
    : leaderboards(leaderboards), limits(limits), store(store), pool(pool), tickets(tickets), clock(clock),
      verify(verify) {}

void RunsApi::Ticket(PlayerId caller, const HttpRequest& request, HttpResponse& response) {
  // The false turns parse exceptions off: malformed JSON comes back as a discarded value, which is
  // no object and so gets the 400 below.
  const json body = json::parse(request.body, nullptr, false);
  if (!body.is_object() || !body.contains("board") || !body["board"].is_string()) {
    return BadRequest(response, "the body must be {\"board\": NAME}");
  }
  const std::string board = body["board"].get<std::string>();
  if (!Leaderboards::KnownBoard(board)) return ErrorReply::Send(response, 404, "not_found", "no such board");
  // Counted before the ticket is made, so a caller over the limit adds no row to the store.
  if (auto wait = limits.TakeTicket(caller, clock.Now())) {
    return ErrorReply::Send(response, CoreFailure{CoreError::RateLimited, "too many tickets; try again later", *wait, {}});
  }
  const TicketRecord ticket = tickets.Issue(caller, board, clock.Now());
  // Stored before it is answered: a client that receives a ticket can count on the store knowing
  // it at upload.
  auto added = store.AddTicket(ticket);
  if (!added) return StoreTrouble(response, added.Failure());
  response.status = 200;
  response.SetContent(
      json{{"ticket", ticket.id}, {"seed", ticket.seed}, {"expires_in", RunTickets::LifeSeconds}}.dump(),
      "application/json");
}

void RunsApi::Upload(PlayerId caller, const HttpRequest& request, HttpResponse& response) {
  if (request.ParamCount("board") != 1) return BadRequest(response, "board must be given once");
  const std::string board = request.Param("board");
  if (!Leaderboards::KnownBoard(board)) return ErrorReply::Send(response, 404, "not_found", "no such board");
  if (request.ParamCount("score") != 1) return BadRequest(response, "score must be given once");
  auto score = WholeNumber(request.Param("score"), MaxScore);
  if (!score) return BadRequest(response, "score must be a whole number from 0 to 1000000000");
  const std::string type = request.Header("Content-Type");
  if (!type.empty() && type != "application/octet-stream") {
    return BadRequest(response, "the body must be the replay file, sent as application/octet-stream");
  }
  if (request.body.empty()) return BadRequest(response, "the body must be the replay file");
  if (request.ParamCount("ticket") > 1) return BadRequest(response, "ticket may be given once");

  // The ticket, judged before anything counts: the caller's own, unused, in its life.
  RunRecord run;
  const std::string ticketId = request.Param("ticket");
  // Without verify a run may come with no ticket, but one that is given is still judged in full.
  if (!ticketId.empty() || verify) {
    std::optional<TicketRecord> ticket;
    // A missing or misshapen id skips the store and leaves the ticket empty, which Judge calls
    // Unknown, a 422.
    if (RunTickets::IdShape(ticketId)) {
      auto found = store.FindTicket(ticketId);
      if (!found) return StoreTrouble(response, found.Failure());
      ticket = found.Value();
    }
    const RunTickets::Verdict verdict = RunTickets::Judge(ticket, caller, board, clock.Now());
    if (verdict != RunTickets::Verdict::Admitted) {
      return ErrorReply::Send(response, RunTickets::StatusOf(verdict), RunTickets::CodeOf(verdict),
                              ticketId.empty() ? "a ranked run needs the ticket its game was dealt with"
                                               : "this ticket does not admit this run");
    }
    // Admitted is given only when a ticket was found, so it can be dereferenced here. The seed is
    // taken from the stored ticket, not from anything the upload says.
    run.ticket = ticket->id;
    run.handOutSeed = ticket->seed;
  }

  // The place is taken before the run is stored, so a full queue leaves no stored run behind and
  // uses up none of the caller's submit allowance. From here on, each early return must give the
  // place back with Unreserve, or it stays taken.
  if (!pool.Reserve()) {
    ErrorReply::Send(response, 503, "unavailable", "too many replays are waiting to be checked; try again later");
    response.SetHeader("Retry-After", std::to_string(FullQueueRetry));
    return;
  }
  const Micros now = clock.Now();
  if (auto wait = limits.TakeSubmit(caller, now)) {
    pool.Unreserve();
    return ErrorReply::Send(response, CoreFailure{CoreError::RateLimited, "too many requests; try again later", *wait, {}});
  }
  run.id = NewRunId();
  run.playerId = caller;
  run.board = board;
  run.score = *score;
  run.createdAt = now;
  // The earlier verdict held nothing: two uploads can both be admitted with one ticket. Add marks
  // it used and stores the run in one transaction, so its answer settles which of them wins.
  auto added = store.Add(run, request.body);
  if (!added || !added.Value()) {
    pool.Unreserve();
    if (!added) return StoreTrouble(response, added.Failure());
    // Another upload with the same ticket got there first.
    return ErrorReply::Send(response, RunTickets::StatusOf(RunTickets::Verdict::Used),
                            RunTickets::CodeOf(RunTickets::Verdict::Used), "this ticket does not admit this run");
  }
  // Queued only once the store holds the run, so the checker never works on a run without a
  // record.
  pool.Enqueue(run, true);
  response.status = 202;
  response.SetContent(json{{"run_id", run.id}, {"status", "queued"}}.dump(), "application/json");
}

// Has three outcomes: a run; nothing with `failed` false, where the caller still owes the 404; or
// nothing with `failed` true, where the error reply is already written and the caller must just
// return.
std::optional<RunRecord> RunsApi::Look(const std::string& id, HttpResponse& response, bool& failed) {
  failed = false;
  if (auto undecided = pool.UndecidedStatus(id)) {
    // Its record as stored, with the pool's status.
    auto stored = store.Find(id);
    if (!stored) {
      failed = true;
      StoreTrouble(response, stored.Failure());
      return std::nullopt;
    }
    if (!stored.Value()) return std::nullopt;
    RunRecord run = *stored.Value();
    // It may have been decided between the two looks: the store's word then holds.
    if (run.status == RunStatus::Queued) run.status = *undecided;
    return run;
  }
  // The pool does not count the run as undecided, so the stored record is answered as it stands.
  auto stored = store.Find(id);
  if (!stored) {
    failed = true;
    StoreTrouble(response, stored.Failure());
    return std::nullopt;
  }
  return stored.Value();
}

void RunsApi::Status(PlayerId caller, const HttpRequest& request, HttpResponse& response) {
  const std::string id(IdAfter(request.path, "/v1/runs/"));
  // Zero, also the value when the parameter is absent, answers at once without waiting.
  std::int64_t wait = 0;
  if (request.HasParam("wait")) {
    if (request.ParamCount("wait") != 1) return BadRequest(response, "wait may be given once");
    auto parsed = WholeNumber(request.Param("wait"), LongestWait);
    if (!parsed) return BadRequest(response, "wait must be a whole number of seconds from 0 to 10");
    wait = *parsed;
  }
  if (!RunIdShape(id)) return ErrorReply::Send(response, 404, "not_found", "no such run");
  bool failed = false;
  std::optional<RunRecord> run = Look(id, response, failed);
  if (failed) return;
  // Another player's run is not there for this caller.
  if (!run || run->playerId != caller) return ErrorReply::Send(response, 404, "not_found", "no such run");
  // Reached only after the owner check, so a caller cannot hold a request open on another player's
  // run. A decided run skips the wait.
  if (wait > 0 && (run->status == RunStatus::Queued || run->status == RunStatus::Verifying)) {
    // The steady clock keeps a change of the system time from stretching or cutting the wait.
    pool.WaitDecided(id, std::chrono::steady_clock::now() + std::chrono::seconds(wait));
    // Read again whether a decision came or the time ran out; after a timeout the answer may still
    // say queued or verifying, and the client asks again.
    run = Look(id, response, failed);
    if (failed) return;
    if (!run) return ErrorReply::Send(response, 404, "not_found", "no such run");
  }
  json body{{"run_id", run->id},
            {"status", RunStatusName(run->status)},
            {"score", run->score},
            {"reason", run->reason.empty() ? json(nullptr) : json(run->reason)}};
  if (run->status == RunStatus::Verified) {
    // Best and rank are looked up now, while score and improved belong to this run. A run of 5000
    // by a player whose best is 9000 shows score 5000 and best 9000.
    auto place = leaderboards.Me(caller, run->board, Period::All, 0);
    if (!place.Ok()) return ErrorReply::Send(response, place.Failure());
    body["best"] = place.Value().score ? json(*place.Value().score) : json(run->score);
    body["rank"] = place.Value().rank ? json(*place.Value().rank) : json(0);
    body["improved"] = run->improved;
  }
  response.status = 200;
  response.SetContent(body.dump(), "application/json");
}

void RunsApi::Replay(const HttpRequest& request, HttpResponse& response) {
  const std::string id(IdAfter(request.path, "/v1/replays/"));
  if (!RunIdShape(id)) return ErrorReply::Send(response, 404, "not_found", "no such replay");
  // Only a verified run's replay is public: one still undecided or refused is its player's alone.
  auto run = store.Find(id);
  if (!run) return StoreTrouble(response, run.Failure());
  if (!run.Value() || run.Value()->status != RunStatus::Verified) {
    return ErrorReply::Send(response, 404, "not_found", "no such replay");
  }
  // The bytes are fetched only after the record proved verified, so a refused or undecided run
  // costs no read of its replay.
  auto bytes = store.Replay(id);
  if (!bytes) return StoreTrouble(response, bytes.Failure());
  if (!bytes.Value()) return ErrorReply::Send(response, 404, "not_found", "no such replay");
  response.status = 200;
  // A replay never changes once verified.
  response.SetHeader("Cache-Control", "public, max-age=31536000, immutable");
  // The id passed the shape check, so only hex digits enter the quoted file name and nothing in it
  // can break the header.
  response.SetHeader("Content-Disposition", "attachment; filename=\"" + id + ".mtreplay\"");
  response.SetContent(std::move(*bytes.Value()), "application/octet-stream");
}

}  // namespace mtserver
