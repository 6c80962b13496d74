/*
 * Keeps runs, their replays and the tickets they were started with in PostgreSQL, through libpqxx.
 * Each operation hands its SQL to With, which lets one caller at a time use the single connection,
 * connects when there is none and turns exceptions into a StoreFailure. Open has to succeed first,
 * since it makes the tables. Add stores a run as queued, claiming its ticket in the same
 * transaction, and Decide later writes the outcome. Operations of a single statement run without
 * an explicit transaction.
 */
#include "server/runs/PostgresRunStore.h"

#include <pqxx/pqxx>

namespace mtserver {
namespace {

// Runs at each Open, so every statement must do no harm when its table, index or column is already
// there. The ALTER lines bring a runs table without the ticket columns up to date, and their
// defaults fill the rows it already holds.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS runs(
  id text PRIMARY KEY,
  player_id bigint NOT NULL,
  board text NOT NULL,
  score bigint NOT NULL,
  status text NOT NULL,
  reason text NOT NULL DEFAULT '',
  improved boolean NOT NULL DEFAULT false,
  created_at bigint NOT NULL,
  decided_at bigint NOT NULL DEFAULT 0,
  replay bytea NOT NULL);
CREATE INDEX IF NOT EXISTS runs_by_status ON runs(status, created_at);
ALTER TABLE runs ADD COLUMN IF NOT EXISTS ticket text NOT NULL DEFAULT '';
ALTER TABLE runs ADD COLUMN IF NOT EXISTS hand_out_seed bigint NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS tickets(
  id text PRIMARY KEY,
  player_id bigint NOT NULL,
  board text NOT NULL,
  seed bigint NOT NULL,
  issued_at bigint NOT NULL,
  run_id text NOT NULL DEFAULT '');
)sql";

// Row reads these by index, so a change in the order or number of columns must be made there too.
// The replay is left out, which spares lookups and scans its bytes.
constexpr const char* Columns =
    "id, player_id, board, score, status, reason, improved, created_at, decided_at, ticket, hand_out_seed";

RunRecord Row(const pqxx::row& row) {
  RunRecord run;
  run.id = row[0].as<std::string>();
  run.playerId = row[1].as<PlayerId>();
  run.board = row[2].as<std::string>();
  run.score = row[3].as<Score>();
  // A status text that ParseRunStatus does not know reads as Refused instead of failing the whole
  // query.
  run.status = ParseRunStatus(row[4].as<std::string>()).value_or(RunStatus::Refused);
  run.reason = row[5].as<std::string>();
  run.improved = row[6].as<bool>();
  run.createdAt = row[7].as<Micros>();
  run.decidedAt = row[8].as<Micros>();
  run.ticket = row[9].as<std::string>();
  // The column is a signed bigint, so Add casts the seed to signed and this casts it back: a seed
  // of 2^64 - 1 is stored as -1 and returns unchanged.
  run.handOutSeed = static_cast<std::uint64_t>(row[10].as<std::int64_t>());
  return run;
}

std::unique_ptr<pqxx::connection> Connect(const std::string& url) {
  auto connection = std::make_unique<pqxx::connection>(url);
  // SET lasts as long as the session, so it is repeated for each new connection, including those
  // With opens after a failure.
  pqxx::nontransaction work(*connection);
  // An upload is acknowledged only once it is on disk, whatever the database's default.
  work.exec("SET synchronous_commit = on");
  return connection;
}

}  // namespace

std::unique_ptr<PostgresRunStore> PostgresRunStore::Open(const std::string& url, StoreFailure& failure) {
  std::unique_ptr<PostgresRunStore> store(new PostgresRunStore(url));
  auto made = store->With<Done>("making the runs table", [](pqxx::connection& connection) -> StoreResult<Done> {
    pqxx::work work(connection);
    // Servers starting together would race on CREATE TABLE IF NOT EXISTS: one at a time.
    work.exec("SELECT pg_advisory_xact_lock(7707011)");
    // The advisory lock is held until the transaction ends, so a server waiting for it goes on
    // only after this commit and finds the tables made.
    work.exec(Schema);
    work.commit();
    return Done{};
  });
  if (!made) {
    failure = made.Failure();
    return nullptr;
  }
  return store;
}

// Runs `work` once, without a retry. An exception drops the connection, so the next call opens a
// new one; a failure that `work` returns itself, such as NotFound, keeps it. The specific handlers
// must stay ahead of std::exception, which would catch their errors as well.
template <class T, class Work>
StoreResult<T> PostgresRunStore::With(const char* what, Work work) {
  std::lock_guard guard(lock);
  try {
    if (!connection || !connection->is_open()) connection = Connect(url);
    return work(*connection);
  } catch (const pqxx::broken_connection& error) {
    connection.reset();
    return StoreFailure{StoreError::Unavailable, std::string(what) + ": the connection broke: " + error.what()};
  } catch (const pqxx::in_doubt_error& error) {
    // The connection was lost during the commit, so the change may or may not have been stored;
    // the caller cannot take this failure to mean that nothing happened.
    connection.reset();
    return StoreFailure{StoreError::Unavailable, std::string(what) + ": commit in doubt: " + error.what()};
  } catch (const std::exception& error) {
    connection.reset();
    return StoreFailure{StoreError::Internal, std::string(what) + ": " + error.what()};
  }
}

// Gives false when the ticket does not exist or already has a run. Of two uploads with the same
// ticket, the second UPDATE waits for the first transaction; if that commits, it matches no row.
StoreResult<bool> PostgresRunStore::Add(const RunRecord& run, std::string_view replay) {
  return With<bool>("storing a run", [&](pqxx::connection& connection) -> StoreResult<bool> {
    pqxx::work work(connection);
    if (!run.ticket.empty()) {
      // The ticket is this run's, or it was someone's before: then nothing is stored.
      pqxx::result claimed =
          work.exec_params("UPDATE tickets SET run_id = $2 WHERE id = $1 AND run_id = ''", run.ticket, run.id);
      if (claimed.affected_rows() != 1) return false;  // the work rolls back as it goes
    }
    // The status is written as queued whatever `run` says, and the decision columns keep their
    // defaults. If this insert fails, for instance on a run id already used, the ticket claim
    // rolls back with it.
    work.exec_params(
        "INSERT INTO runs(id, player_id, board, score, status, created_at, replay, ticket, hand_out_seed) "
        "VALUES($1, $2, $3, $4, $5, $6, $7, $8, $9)",
        run.id, run.playerId, run.board, run.score, std::string(RunStatusName(RunStatus::Queued)), run.createdAt,
        pqxx::binarystring(replay.data(), replay.size()), run.ticket, static_cast<std::int64_t>(run.handOutSeed));
    work.commit();
    return true;
  });
}

StoreResult<Done> PostgresRunStore::AddTicket(const TicketRecord& ticket) {
  return With<Done>("storing a ticket", [&](pqxx::connection& connection) -> StoreResult<Done> {
    pqxx::nontransaction work(connection);
    // run_id is left at its default, which is what Add looks for when it claims the ticket.
    work.exec_params("INSERT INTO tickets(id, player_id, board, seed, issued_at) VALUES($1, $2, $3, $4, $5)",
                     ticket.id, ticket.playerId, ticket.board, static_cast<std::int64_t>(ticket.seed),
                     ticket.issuedAt);
    return Done{};
  });
}

StoreResult<std::optional<TicketRecord>> PostgresRunStore::FindTicket(std::string_view id) {
  return With<std::optional<TicketRecord>>(
      "reading a ticket", [&](pqxx::connection& connection) -> StoreResult<std::optional<TicketRecord>> {
        pqxx::nontransaction work(connection);
        pqxx::result rows = work.exec_params(
            "SELECT id, player_id, board, seed, issued_at, run_id FROM tickets WHERE id = $1", std::string(id));
        // An unknown id is a successful answer with nothing in it; a failure means the database
        // could not be asked.
        if (rows.empty()) return std::optional<TicketRecord>{};
        TicketRecord ticket;
        ticket.id = rows[0][0].as<std::string>();
        ticket.playerId = rows[0][1].as<PlayerId>();
        ticket.board = rows[0][2].as<std::string>();
        ticket.seed = static_cast<std::uint64_t>(rows[0][3].as<std::int64_t>());
        ticket.issuedAt = rows[0][4].as<Micros>();
        ticket.runId = rows[0][5].as<std::string>();
        return std::optional<TicketRecord>(ticket);
      });
}

StoreResult<Done> PostgresRunStore::Decide(const RunRecord& run) {
  return With<Done>("deciding a run", [&](pqxx::connection& connection) -> StoreResult<Done> {
    pqxx::nontransaction work(connection);
    // Only the id is matched, not the present status, so a second decision overwrites the first.
    pqxx::result changed = work.exec_params(
        "UPDATE runs SET status = $2, reason = $3, improved = $4, decided_at = $5 WHERE id = $1", run.id,
        std::string(RunStatusName(run.status)), run.reason, run.improved, run.decidedAt);
    // PostgreSQL counts the rows matched, even if their values stay the same, so repeating a
    // decision succeeds and only an unknown id gives NotFound.
    if (changed.affected_rows() != 1) return StoreFailure{StoreError::NotFound, "no run " + run.id};
    return Done{};
  });
}

StoreResult<std::optional<RunRecord>> PostgresRunStore::Find(std::string_view id) {
  return With<std::optional<RunRecord>>("reading a run", [&](pqxx::connection& connection) -> StoreResult<std::optional<RunRecord>> {
    pqxx::nontransaction work(connection);
    pqxx::result rows = work.exec_params(std::string("SELECT ") + Columns + " FROM runs WHERE id = $1", std::string(id));
    if (rows.empty()) return std::optional<RunRecord>{};
    return std::optional<RunRecord>(Row(rows[0]));
  });
}

StoreResult<std::optional<std::string>> PostgresRunStore::Replay(std::string_view id) {
  return With<std::optional<std::string>>("reading a replay", [&](pqxx::connection& connection) -> StoreResult<std::optional<std::string>> {
    pqxx::nontransaction work(connection);
    pqxx::result rows = work.exec_params("SELECT replay FROM runs WHERE id = $1", std::string(id));
    if (rows.empty()) return std::optional<std::string>{};
    // binarystring undoes the bytea escaping, and str() copies by length, so zero bytes in the
    // replay survive.
    return std::optional<std::string>(pqxx::binarystring(rows[0][0]).str());
  });
}

StoreResult<std::vector<RunRecord>> PostgresRunStore::Undecided() {
  return With<std::vector<RunRecord>>("reading the undecided runs", [&](pqxx::connection& connection) -> StoreResult<std::vector<RunRecord>> {
    pqxx::nontransaction work(connection);
    // A run marked verifying has no outcome yet, so it is listed with the queued ones. Oldest come
    // first, and the id settles equal times so that the order is the same on each call.
    pqxx::result rows = work.exec(std::string("SELECT ") + Columns +
                                  " FROM runs WHERE status IN ('queued', 'verifying') ORDER BY created_at, id");
    std::vector<RunRecord> runs;
    for (const pqxx::row& row : rows) runs.push_back(Row(row));
    return runs;
  });
}

// `visit` runs under the store's lock, so calls from other threads wait until the scan is over. A
// standard exception thrown by it ends the scan and comes back as a failure.
StoreResult<Done> PostgresRunStore::ScanVerified(const std::function<void(const RunRecord&)>& visit) {
  return With<Done>("reading the verified runs", [&](pqxx::connection& connection) -> StoreResult<Done> {
    pqxx::nontransaction work(connection);
    // The full result is in memory before the first visit, so memory use grows with the number of
    // verified runs.
    pqxx::result rows =
        work.exec(std::string("SELECT ") + Columns + " FROM runs WHERE status = 'verified' ORDER BY decided_at, id");
    for (const pqxx::row& row : rows) visit(Row(row));
    return Done{};
  });
}

}  // namespace mtserver
