/*
 * Keeps runs, their replay bytes and the tickets that admit them in one SQLite database. A run
 * goes in through Add as queued, claiming its ticket in the same transaction, and Decide later
 * writes its outcome over that row. After Open, every call takes the one mutex for its whole
 * length and shares the one connection; the mutex is not recursive, so these methods must not call
 * each other. A row that does not exist is reported apart from a database failure, which travels
 * back as a StoreFailure.
 */
#include "server/runs/SqliteRunStore.h"

#include <sqlite3.h>

namespace mtserver {
namespace {

// Runs at each open, so every statement is IF NOT EXISTS; a table that already exists keeps the
// columns it has, and AddedColumns supplies the rest. An empty run_id marks a ticket as unused,
// which is what Add tests when it claims one.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS runs(
  id TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL,
  board TEXT NOT NULL,
  score INTEGER NOT NULL,
  status TEXT NOT NULL,
  reason TEXT NOT NULL DEFAULT '',
  improved INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  decided_at INTEGER NOT NULL DEFAULT 0,
  replay BLOB NOT NULL);
CREATE INDEX IF NOT EXISTS runs_by_status ON runs(status, created_at);
CREATE TABLE IF NOT EXISTS tickets(
  id TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL,
  board TEXT NOT NULL,
  seed INTEGER NOT NULL,
  issued_at INTEGER NOT NULL,
  run_id TEXT NOT NULL DEFAULT '');
)sql";

// Columns later builds added to the runs of a file made before them.
constexpr std::pair<const char*, const char*> AddedColumns[] = {
    {"ticket", "ALTER TABLE runs ADD COLUMN ticket TEXT NOT NULL DEFAULT ''"},
    {"hand_out_seed", "ALTER TABLE runs ADD COLUMN hand_out_seed INTEGER NOT NULL DEFAULT 0"},
};

// Row reads these by position, so a change of order here must be made there too. The replay is
// left out so that listing runs does not load their bytes.
constexpr const char* Columns =
    "id, player_id, board, score, status, reason, improved, created_at, decided_at, ticket, hand_out_seed";

// A status text that ParseRunStatus does not know reads as Refused, so such a row does not fail
// the whole read.
RunRecord Row(const SqliteStatement& row) {
  RunRecord run;
  run.id = row.Text(0);
  run.playerId = row.Int(1);
  run.board = row.Text(2);
  run.score = row.Int(3);
  run.status = ParseRunStatus(row.Text(4)).value_or(RunStatus::Refused);
  run.reason = row.Text(5);
  run.improved = row.Int(6) != 0;
  run.createdAt = row.Int(7);
  run.decidedAt = row.Int(8);
  run.ticket = row.Text(9);
  // SQLite integers are signed 64-bit; this cast undoes the one in Add, so a seed of 2^64-1 is
  // stored as -1 and comes back as 2^64-1.
  run.handOutSeed = static_cast<std::uint64_t>(row.Int(10));
  return run;
}

// The positions are those of the SELECT in FindTicket.
TicketRecord TicketRow(const SqliteStatement& row) {
  TicketRecord ticket;
  ticket.id = row.Text(0);
  ticket.playerId = row.Int(1);
  ticket.board = row.Text(2);
  ticket.seed = static_cast<std::uint64_t>(row.Int(3));
  ticket.issuedAt = row.Int(4);
  ticket.runId = row.Text(5);
  return ticket;
}

}  // namespace

// The tables are made before their columns are looked up. A new file takes the same path as an old
// one: Schema makes runs without the added columns, and the loop then adds both.
std::unique_ptr<SqliteRunStore> SqliteRunStore::Open(const std::string& path, StoreFailure& failure) {
  auto db = SqliteConnection::Open(path, failure);
  if (!db) return nullptr;
  if (!db->Run(Schema)) {
    failure = db->LastFailure("making the runs table in " + path);
    return nullptr;
  }
  for (const auto& [column, alter] : AddedColumns) {
    SqliteStatement has = db->Prepare("SELECT COUNT(*) FROM pragma_table_info('runs') WHERE name = ?1");
    has.BindText(1, column);
    if (has.Step() != SQLITE_ROW) {
      failure = db->LastFailure("reading the runs table of " + path);
      return nullptr;
    }
    if (has.Int(0) == 0 && !db->Run(alter)) {
      failure = db->LastFailure("adding the column " + std::string(column) + " to the runs of " + path);
      return nullptr;
    }
  }
  return std::unique_ptr<SqliteRunStore>(new SqliteRunStore(std::move(db)));
}

// False means that the ticket was unknown or already used, which is an answer and not a failure.
// IMMEDIATE takes the write lock at the start, so another writer is met before anything has
// changed.
StoreResult<bool> SqliteRunStore::Add(const RunRecord& run, std::string_view replay) {
  std::lock_guard guard(lock);
  if (!db->RunKept("BEGIN IMMEDIATE")) return db->LastFailure("starting to store a run");
  // The failure is built by the caller before this runs, so the ROLLBACK cannot replace the SQLite
  // error it describes.
  auto rollBack = [this](StoreFailure failure) -> StoreResult<bool> {
    db->RunKept("ROLLBACK");
    return failure;
  };
  if (!run.ticket.empty()) {
    // The ticket is this run's, or it was someone's before: then nothing is stored.
    SqliteStatement claim = db->Prepare("UPDATE tickets SET run_id = ?2 WHERE id = ?1 AND run_id = ''");
    claim.BindText(1, run.ticket).BindText(2, run.id);
    if (claim.Step() != SQLITE_DONE) return rollBack(db->LastFailure("marking a ticket used"));
    // The id is the primary key, so the count is 0 or 1. Of two uploads with one ticket, the first
    // fills run_id; the second then matches no row, gets 0 and stores nothing.
    if (db->Changes() != 1) {
      db->RunKept("ROLLBACK");
      return false;
    }
  }
  SqliteStatement add = db->Prepare(
      "INSERT INTO runs(id, player_id, board, score, status, created_at, replay, ticket, hand_out_seed) "
      "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  add.BindText(1, run.id).Bind(2, run.playerId).BindText(3, run.board).Bind(4, run.score);
  // The status is queued whatever `run` says; reason, improved and decided_at take their column
  // defaults.
  add.BindText(5, RunStatusName(RunStatus::Queued)).Bind(6, run.createdAt).BindBlob(7, replay);
  add.BindText(8, run.ticket).Bind(9, static_cast<std::int64_t>(run.handOutSeed));
  if (add.Step() != SQLITE_DONE) return rollBack(db->LastFailure("storing a run"));
  // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection would
  // then fail, so it is rolled back.
  if (!db->RunKept("COMMIT")) return rollBack(db->LastFailure("committing a run"));
  return true;
}

// One statement is its own transaction. A second ticket with the same id breaks the primary key
// and returns a failure.
StoreResult<Done> SqliteRunStore::AddTicket(const TicketRecord& ticket) {
  std::lock_guard guard(lock);
  SqliteStatement add =
      db->Prepare("INSERT INTO tickets(id, player_id, board, seed, issued_at) VALUES(?1, ?2, ?3, ?4, ?5)");
  add.BindText(1, ticket.id).Bind(2, ticket.playerId).BindText(3, ticket.board);
  add.Bind(4, static_cast<std::int64_t>(ticket.seed)).Bind(5, ticket.issuedAt);
  if (add.Step() != SQLITE_DONE) return db->LastFailure("storing a ticket");
  return Done{};
}

StoreResult<std::optional<TicketRecord>> SqliteRunStore::FindTicket(std::string_view id) {
  std::lock_guard guard(lock);
  SqliteStatement find =
      db->Prepare("SELECT id, player_id, board, seed, issued_at, run_id FROM tickets WHERE id = ?1");
  find.BindText(1, id);
  const int step = find.Step();
  // No row is a success holding an empty optional; only a step that is neither a row nor the end
  // is a failure.
  if (step == SQLITE_DONE) return std::optional<TicketRecord>{};
  if (step != SQLITE_ROW) return db->LastFailure("reading a ticket");
  return std::optional<TicketRecord>(TicketRow(find));
}

// The earlier status is not checked, so deciding a run again overwrites the first decision;
// VerifyPool may do so when it retries.
StoreResult<Done> SqliteRunStore::Decide(const RunRecord& run) {
  std::lock_guard guard(lock);
  SqliteStatement decide =
      db->Prepare("UPDATE runs SET status = ?2, reason = ?3, improved = ?4, decided_at = ?5 WHERE id = ?1");
  decide.BindText(1, run.id).BindText(2, RunStatusName(run.status)).BindText(3, run.reason);
  decide.Bind(4, run.improved ? 1 : 0).Bind(5, run.decidedAt);
  if (decide.Step() != SQLITE_DONE) return db->LastFailure("deciding a run");
  if (db->Changes() != 1) return StoreFailure{StoreError::NotFound, "no run " + run.id};
  return Done{};
}

StoreResult<std::optional<RunRecord>> SqliteRunStore::Find(std::string_view id) {
  std::lock_guard guard(lock);
  SqliteStatement find = db->Prepare(std::string("SELECT ") + Columns + " FROM runs WHERE id = ?1");
  find.BindText(1, id);
  const int step = find.Step();
  if (step == SQLITE_DONE) return std::optional<RunRecord>{};
  if (step != SQLITE_ROW) return db->LastFailure("reading a run");
  return std::optional<RunRecord>(Row(find));
}

// Gives the bytes whatever the run's status, since the checker needs them while the run is still
// queued.
StoreResult<std::optional<std::string>> SqliteRunStore::Replay(std::string_view id) {
  std::lock_guard guard(lock);
  SqliteStatement find = db->Prepare("SELECT replay FROM runs WHERE id = ?1");
  find.BindText(1, id);
  const int step = find.Step();
  if (step == SQLITE_DONE) return std::optional<std::string>{};
  if (step != SQLITE_ROW) return db->LastFailure("reading a replay");
  return std::optional<std::string>(find.Text(0));
}

// The status words in the SQL must match those RunStatusName writes. The id breaks ties between
// runs made at the same time, which keeps the order repeatable.
StoreResult<std::vector<RunRecord>> SqliteRunStore::Undecided() {
  std::lock_guard guard(lock);
  SqliteStatement scan = db->Prepare(std::string("SELECT ") + Columns +
                                     " FROM runs WHERE status IN ('queued', 'verifying') ORDER BY created_at, id");
  std::vector<RunRecord> runs;
  int step = 0;
  while ((step = scan.Step()) == SQLITE_ROW) runs.push_back(Row(scan));
  // The loop also ends on an error, and then the rows read so far are dropped rather than returned
  // as a full list.
  if (step != SQLITE_DONE) return db->LastFailure("reading the undecided runs");
  return runs;
}

// `visit` runs with the mutex held, so it must not call this store. If the scan fails midway, the
// rows before the failure have already been visited.
StoreResult<Done> SqliteRunStore::ScanVerified(const std::function<void(const RunRecord&)>& visit) {
  std::lock_guard guard(lock);
  SqliteStatement scan = db->Prepare(std::string("SELECT ") + Columns +
                                     " FROM runs WHERE status = 'verified' ORDER BY decided_at, id");
  int step = 0;
  while ((step = scan.Step()) == SQLITE_ROW) visit(Row(scan));
  if (step != SQLITE_DONE) return db->LastFailure("reading the verified runs");
  return Done{};
}

}  // namespace mtserver
