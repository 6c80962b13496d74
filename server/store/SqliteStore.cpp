/*
 * Runs sign-ins, renames, score submits, scans and imports as SQL over one database file. Changes
 * are lambdas handed to the writer's Run, and a failure returned from a lambda is what the caller
 * gets back. The lambdas fill locals captured by reference, so these methods depend on Run
 * returning only after its job has finished. Name lookups and the first look of a sign-in use
 * pooled readers from Borrow, while large scans open connections of their own. Statements must go
 * out of scope before their connection does, since leaving scope resets them.
 */
#include "server/store/SqliteStore.h"

#include <sqlite3.h>

#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "server/auth/SecureRandom.h"

namespace mtserver {
namespace {

// IF NOT EXISTS lets this run at each open without touching existing tables. In players, INTEGER
// PRIMARY KEY makes id the rowid, which is why sqlite3_last_insert_rowid yields the new player's
// id. In name_keys the two constraints work together: a key has one holder, and a player holds one
// key at most.
constexpr const char* Schema = R"sql(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  device_hash BLOB NOT NULL UNIQUE,
  name TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS bests(
  board TEXT NOT NULL,
  period TEXT NOT NULL,
  window_start INTEGER NOT NULL,
  player_id INTEGER NOT NULL,
  score INTEGER NOT NULL,
  reached_at INTEGER NOT NULL,
  PRIMARY KEY(board, period, window_start, player_id)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS name_keys(
  name_key TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL UNIQUE);
)sql";

// The player holding the name key `key`, or 0; nothing (and `failure` set) when it cannot be read.
std::optional<PlayerId> KeyHolder(SqliteConnection& db, std::string_view key, std::optional<StoreFailure>& failure) {
  // Zero can stand for "free" because the ids SQLite hands out here start at 1. Callers must test
  // the optional first: an empty one means the read failed, not that the key is free.
  SqliteStatement find = db.Prepare("SELECT player_id FROM name_keys WHERE name_key = ?1");
  find.BindText(1, key);
  const int rc = find.Step();
  if (rc == SQLITE_ROW) return find.Int(0);
  if (rc == SQLITE_DONE) return PlayerId{0};
  failure = db.LastFailure("reading a name key");
  return std::nullopt;
}

// Makes `key` the player's one name key.
std::optional<StoreFailure> HoldKey(SqliteConnection& db, PlayerId player, std::string_view key) {
  // The old key goes first, since the UNIQUE player_id would refuse a second row for this player.
  // That also lets a player take the same key again. The new key must be free or the player's own,
  // or the insert below fails on the primary key; SignInDevice and Rename check this with
  // KeyHolder in the same job.
  SqliteStatement drop = db.Prepare("DELETE FROM name_keys WHERE player_id = ?1");
  drop.Bind(1, player);
  if (drop.Step() != SQLITE_DONE) return db.LastFailure("letting a name key go");
  SqliteStatement hold = db.Prepare("INSERT INTO name_keys(name_key, player_id) VALUES(?1, ?2)");
  hold.BindText(1, key).Bind(2, player);
  if (hold.Step() != SQLITE_DONE) return db.LastFailure("holding a name key");
  return std::nullopt;
}

// Keeps the better of the stored best and the offered one, in one statement.
constexpr const char* OfferBest =
    "INSERT INTO bests(board, period, window_start, player_id, score, reached_at) VALUES(?1, ?2, ?3, ?4, ?5, ?6) "
    "ON CONFLICT(board, period, window_start, player_id) DO UPDATE SET score = excluded.score, "
    "reached_at = excluded.reached_at WHERE excluded.score > bests.score OR "
    "(excluded.score = bests.score AND excluded.reached_at < bests.reached_at)";

// Parameters 1 to 4 match those of OfferBest, so BindWindow serves both statements.
constexpr const char* ReadBest =
    "SELECT score, reached_at FROM bests WHERE board = ?1 AND period = ?2 AND window_start = ?3 AND player_id = ?4";

// How many reader connections read a big window at once.
constexpr std::size_t ScanThreads = 8;

// The most ids one name query binds.
constexpr std::size_t NamesPerQuery = 100;

StoreFailure Failed(StoreError error, std::string detail) { return StoreFailure{error, std::move(detail)}; }

// Fills parameters 1 to 3, so SQL used with it must number board, period and window start in that
// order and begin its own parameters at 4.
void BindWindow(SqliteStatement& statement, const WindowKey& window) {
  statement.BindText(1, window.board).BindText(2, PeriodName(window.period)).Bind(3, window.start);
}

// Offers the entry to one window and reports the best that stands afterwards. With 500 points
// reached at 1000 stored, an offer of 500 at 900 replaces it, being the same score reached
// earlier; 500 at 1000 or 400 at 900 changes nothing, and the stored row is read back instead.
std::optional<StoreFailure> OfferOne(SqliteConnection& db, const WindowKey& window, const ScoreEntry& entry,
                                     WindowBest& best) {
  {
    SqliteStatement offer = db.Prepare(OfferBest);
    BindWindow(offer, window);
    offer.Bind(4, entry.playerId).Bind(5, entry.score).Bind(6, entry.reachedAt);
    if (offer.Step() != SQLITE_DONE) return db.LastFailure("offering a best");
  }
  best.window = window;
  // The upsert changes one row when it inserts or improves and none when its WHERE refuses the
  // offer, so the change count tells the two apart. It must be read before another write runs on
  // this connection.
  best.improved = db.Changes() > 0;
  if (best.improved) {
    best.best = entry;
    return std::nullopt;
  }
  SqliteStatement read = db.Prepare(ReadBest);
  BindWindow(read, window);
  read.Bind(4, entry.playerId);
  // A row is expected here: the offer changed nothing, so it must have met a stored best for this
  // player.
  if (read.Step() != SQLITE_ROW) return db.LastFailure("reading a best");
  best.best = ScoreEntry{entry.playerId, read.Int(0), read.Int(1)};
  return std::nullopt;
}

}  // namespace

// Prepares the writer's connection first and builds the store only when both connections are open.
// On each early return the unique_ptrs close what was opened, and `failure` says which step
// stopped it.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, StoreFailure& failure) {
  std::unique_ptr<SqliteConnection> connection = SqliteConnection::Open(path, failure);
  if (!connection) return nullptr;
  if (!connection->Run(Schema)) {
    failure = connection->LastFailure("making the tables in " + path);
    return nullptr;
  }
  // Reading every table once finds a file that is not a store before any request does.
  {
    // count(*) yields one row even for an empty table, so a new store passes and anything but a
    // row is a failure.
    SqliteStatement check = connection->Prepare("SELECT count(*) FROM meta");
    if (check.Step() != SQLITE_ROW) {
      failure = connection->LastFailure("reading " + path);
      return nullptr;
    }
  }
  // Checkpoints are the checkpointer's, not a side job of the writer's commits.
  connection->Run("PRAGMA wal_autocheckpoint=0");
  // A small page cache for the writer: SQLite walks every slot of it at each commit, which
  // with 64 MiB took half the writer's time, while a page it has to read again comes from the
  // kernel's cache in a microsecond. The savepoints' journals stay in memory.
  connection->Run("PRAGMA cache_size=-2048");
  connection->Run("PRAGMA temp_store=MEMORY");
  // The checkpointer gets a second connection because a connection serves one thread at a time.
  auto checkpointConnection = SqliteConnection::Open(path, failure);
  if (!checkpointConnection) return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SqliteStore>(new SqliteStore(path, std::move(connection), std::move(checkpointConnection)));
}

SqliteStore::SqliteStore(std::string path, std::unique_ptr<SqliteConnection> writeConnection,
                         std::unique_ptr<SqliteConnection> checkpointConnection)
    : path(std::move(path)), writer(std::move(writeConnection)), checkpointer(std::move(checkpointConnection)) {}

// Hands out a kept reader or opens a new one. The pool has no limit: it grows to the largest
// number of readers that were out at the same time. The returned pointer's deleter uses this
// store, so no borrowed connection may outlive it.
std::shared_ptr<SqliteConnection> SqliteStore::Borrow(StoreFailure& failure) {
  std::unique_ptr<SqliteConnection> connection;
  {
    // The lock covers just the pop; opening a file below happens outside it, so other borrowers
    // need not wait for that.
    std::lock_guard guard(poolLock);
    if (!pool.empty()) {
      connection = std::move(pool.back());
      pool.pop_back();
    }
  }
  if (!connection) {
    connection = SqliteConnection::Open(path, failure);
    if (!connection) return nullptr;
    // A reader refuses writes from here on, which keeps changes on the writer's connection.
    connection->Run("PRAGMA query_only=ON");
  }
  // Ownership moves to a shared_ptr whose deleter puts the connection back into the pool instead
  // of closing it, along with its prepared statements.
  return std::shared_ptr<SqliteConnection>(connection.release(), [this](SqliteConnection* returned) {
    std::lock_guard guard(poolLock);
    pool.emplace_back(returned);
  });
}

// Answers from memory once the salt is known. Until then several threads may come through here
// together, each with fresh bytes of its own; they still end up with the same salt, because they
// return what the table holds and not what they made.
StoreResult<std::string> SqliteStore::DeviceSalt() {
  {
    std::lock_guard guard(saltLock);
    if (!salt.empty()) return salt;
  }
  std::string fresh = SecureRandom::Bytes(32);
  std::string stored;
  std::optional<StoreFailure> failure = writer.Run([&](SqliteConnection& db) -> std::optional<StoreFailure> {
    {
      // OR IGNORE keeps a salt that is already stored, so the first one written wins and `fresh`
      // is dropped.
      SqliteStatement insert = db.Prepare("INSERT OR IGNORE INTO meta(key, value) VALUES('device_salt', ?1)");
      insert.BindBlob(1, fresh);
      if (insert.Step() != SQLITE_DONE) return db.LastFailure("making the device salt");
    }
    SqliteStatement read = db.Prepare("SELECT value FROM meta WHERE key = 'device_salt'");
    if (read.Step() != SQLITE_ROW) return db.LastFailure("reading the device salt");
    stored = read.Text(0);
    // A wrong length fails the job, so such a value never reaches the cached `salt`.
    if (stored.size() != 32) return Failed(StoreError::Corrupt, "the device salt is not 32 bytes");
    return std::nullopt;
  });
  if (failure) return *failure;
  std::lock_guard guard(saltLock);
  salt = stored;
  return salt;
}

// Has three outcomes: a player, nothing with `failure` untouched when the device is unknown, and
// nothing with `failure` set when the read broke. Callers have to check `failure` before treating
// the device as new. The false in the result marks a player who already existed.
std::optional<DeviceSignIn> SqliteStore::FindDevice(SqliteConnection& db, std::string_view deviceHash,
                                                    std::optional<StoreFailure>& failure) {
  SqliteStatement find = db.Prepare("SELECT id, name FROM players WHERE device_hash = ?1");
  find.BindBlob(1, deviceHash);
  const int rc = find.Step();
  if (rc == SQLITE_ROW) return DeviceSignIn{find.Int(0), find.Text(1), false};
  if (rc != SQLITE_DONE) failure = db.LastFailure("finding a device");
  return std::nullopt;
}

StoreResult<DeviceSignIn> SqliteStore::SignInDevice(std::string_view deviceHash, std::string_view name,
                                                    std::string_view nameKey, std::string_view nameIfTaken) {
  // Most sign-ins are of players who exist: a reader answers those without a write.
  StoreFailure borrowFailure;
  // The reader lives until the end of this if/else, so it is back in the pool before the job is
  // handed to the writer.
  if (auto reader = Borrow(borrowFailure)) {
    std::optional<StoreFailure> failure;
    if (auto found = FindDevice(*reader, deviceHash, failure)) return *found;
    if (failure) return *failure;
  } else {
    return borrowFailure;
  }
  DeviceSignIn signIn;
  std::optional<StoreFailure> failure = writer.Run([&](SqliteConnection& db) -> std::optional<StoreFailure> {
    std::optional<StoreFailure> findFailure;
    // Looks again inside the job, because the device may have been added since the reader looked.
    // Without this the insert would break the UNIQUE device_hash.
    if (auto found = FindDevice(db, deviceHash, findFailure)) {
      signIn = *found;  // made by a sign-in of the same device a moment ago
      return std::nullopt;
    }
    if (findFailure) return findFailure;
    bool holds = !nameKey.empty();
    if (holds) {
      auto holder = KeyHolder(db, nameKey, findFailure);
      if (!holder) return findFailure;
      holds = *holder == 0;
    }
    // Three cases: with no key the player gets `name` and holds nothing; with a free key, `name`
    // and the key; with a key someone holds, `nameIfTaken` and no key. `nameIfTaken` itself is not
    // checked against name_keys.
    const std::string_view given = holds || nameKey.empty() ? name : nameIfTaken;
    SqliteStatement insert = db.Prepare("INSERT INTO players(device_hash, name) VALUES(?1, ?2)");
    insert.BindBlob(1, deviceHash).BindText(2, given);
    if (insert.Step() != SQLITE_DONE) return db.LastFailure("adding a player");
    // The row id is read before HoldKey runs, since its insert into name_keys would replace the
    // connection's last row id.
    signIn = DeviceSignIn{sqlite3_last_insert_rowid(db.Handle()), std::string(given), true};
    if (holds) return HoldKey(db, signIn.playerId, nameKey);
    return std::nullopt;
  });
  if (failure) return *failure;
  return signIn;
}

// Changes the name first and checks the key second, relying on a returned failure to undo the
// update. The flags carry out of the job what the failure alone does not say, such as a player who
// does not exist.
StoreResult<Done> SqliteStore::Rename(PlayerId playerId, std::string_view name, std::string_view nameKey) {
  bool found = false;
  bool taken = false;
  std::optional<StoreFailure> failure = writer.Run([&](SqliteConnection& db) -> std::optional<StoreFailure> {
    SqliteStatement update = db.Prepare("UPDATE players SET name = ?1 WHERE id = ?2");
    update.BindText(1, name).Bind(2, playerId);
    if (update.Step() != SQLITE_DONE) return db.LastFailure("renaming a player");
    // SQLite counts a matched row even when the new name equals the old one, so zero means there
    // is no such player. The count is taken before KeyHolder and HoldKey run further statements.
    found = db.Changes() > 0;
    // An empty key changes the name alone and leaves name_keys as it is.
    if (!found || nameKey.empty()) return std::nullopt;
    std::optional<StoreFailure> keyFailure;
    auto holder = KeyHolder(db, nameKey, keyFailure);
    if (!holder) return keyFailure;
    // A key the player already holds is no conflict, so a rename that maps to the same key goes
    // through.
    if (*holder != 0 && *holder != playerId) {
      // Undone with the job: the name stays as it was.
      taken = true;
      return StoreFailure{StoreError::Taken, "the name is held by another player"};
    }
    return HoldKey(db, playerId, nameKey);
  });
  if (taken) return Failed(StoreError::Taken, "the name is held by another player");
  if (failure) return *failure;
  if (!found) return Failed(StoreError::NotFound, "no player " + std::to_string(playerId));
  return Done{};
}

// Returns one entry per distinct known id, in the order the ids first appear. Unknown ids are left
// out, so callers must match by id and not by position: for 7, 3, 7, 9 with 9 unknown, the answer
// holds 7 and 3.
StoreResult<std::vector<PlayerName>> SqliteStore::Names(std::span<const PlayerId> ids) {
  std::vector<PlayerId> unique;
  unique.reserve(ids.size());
  {
    std::unordered_set<PlayerId> seen;
    for (PlayerId id : ids) {
      if (seen.insert(id).second) unique.push_back(id);
    }
  }
  std::unordered_map<PlayerId, std::string> names;
  StoreFailure borrowFailure;
  auto reader = Borrow(borrowFailure);
  if (!reader) return borrowFailure;
  for (std::size_t first = 0; first < unique.size(); first += NamesPerQuery) {
    // The last batch takes what is left: 250 distinct ids are read as 100, 100 and 50.
    const std::size_t count = std::min(NamesPerQuery, unique.size() - first);
    // One prepared statement per count of ids: "?1, ?2, ..." — only placeholders, never values.
    std::string sql = "SELECT id, name FROM players WHERE id IN (";
    // For three ids this appends "?1, ?2, ?3"; the numbers match the positions bound below.
    for (std::size_t i = 0; i < count; ++i) sql += (i == 0 ? "?" : ", ?") + std::to_string(i + 1);
    sql += ")";
    SqliteStatement select = reader->Prepare(sql);
    for (std::size_t i = 0; i < count; ++i) select.Bind(static_cast<int>(i + 1), unique[first + i]);
    int rc;
    while ((rc = select.Step()) == SQLITE_ROW) names.emplace(select.Int(0), select.Text(1));
    if (rc != SQLITE_DONE) return reader->LastFailure("reading names");
  }
  std::vector<PlayerName> out;
  out.reserve(names.size());
  // IN returns rows in no promised order, so the answer is put together from the map. Moving the
  // names out is fine because each id occurs once in `unique`.
  for (PlayerId id : unique) {
    auto found = names.find(id);
    if (found != names.end()) out.push_back(PlayerName{id, std::move(found->second)});
  }
  return out;
}

// Offers one score to several windows in a single job. bests[i] belongs to submit.windows[i], and
// the vector is sized up front so that OfferOne can fill the entries in place.
StoreResult<std::vector<WindowBest>> SqliteStore::SubmitBest(const ScoreSubmit& submit) {
  std::vector<WindowBest> bests(submit.windows.size());
  bool playerFound = false;
  std::optional<StoreFailure> failure = writer.Run([&](SqliteConnection& db) -> std::optional<StoreFailure> {
    {
      SqliteStatement player = db.Prepare("SELECT 1 FROM players WHERE id = ?1");
      player.Bind(1, submit.playerId);
      const int rc = player.Step();
      // An unknown player ends the job without a failure and without a write; `playerFound` stays
      // false and becomes NotFound below.
      if (rc == SQLITE_DONE) return std::nullopt;
      if (rc != SQLITE_ROW) return db.LastFailure("finding a player");
    }
    playerFound = true;
    const ScoreEntry entry{submit.playerId, submit.score, submit.at};
    for (std::size_t i = 0; i < submit.windows.size(); ++i) {
      if (auto offerFailure = OfferOne(db, submit.windows[i], entry, bests[i])) return offerFailure;
    }
    return std::nullopt;
  });
  if (failure) return *failure;
  if (!playerFound) return Failed(StoreError::NotFound, "no player " + std::to_string(submit.playerId));
  return bests;
}

// Calls `visit` on the calling thread, window by window, and returns the number of rows visited. A
// failure can come after some entries were already visited, so on failure the caller must not take
// what it saw as complete.
StoreResult<std::uint64_t> SqliteStore::ScanWindows(
    std::span<const WindowKey> windows, const std::function<void(const WindowKey&, const ScoreEntry&)>& visit) {
  std::uint64_t rows = 0;
  for (const WindowKey& window : windows) {
    // A big window is read in player id ranges on several reader connections at once (a
    // start with ten million players is bound by this read), then visited in id order here.
    PlayerId edges[2] = {0, 0};  // the lowest and highest player id in the window
    {
      StoreFailure borrowFailure;
      auto reader = Borrow(borrowFailure);
      if (!reader) return borrowFailure;
      // Two queries: SQLite answers a lone min() or max() from the key, but both at once by a scan.
      const char* queries[2] = {
          "SELECT min(player_id) FROM bests WHERE board = ?1 AND period = ?2 AND window_start = ?3",
          "SELECT max(player_id) FROM bests WHERE board = ?1 AND period = ?2 AND window_start = ?3"};
      bool empty = false;
      for (int i = 0; i < 2 && !empty; ++i) {
        SqliteStatement edge = reader->Prepare(queries[i]);
        BindWindow(edge, window);
        if (edge.Step() != SQLITE_ROW) return reader->LastFailure("measuring a window");
        // min() over no rows still gives one row, holding NULL; that is how an empty window shows,
        // and it is skipped without asking for max().
        empty = edge.Null(0);
        edges[i] = edge.Int(0);
      }
      if (empty) continue;
    }
    const PlayerId low = edges[0];
    const PlayerId high = edges[1];
    // The split goes by the span of ids, not the number of rows: a window holding only players 1
    // and 900000 is still cut into eight parts.
    const std::size_t parts = high - low < 400'000 ? 1 : ScanThreads;
    std::vector<std::vector<ScoreEntry>> found(parts);
    std::vector<std::optional<StoreFailure>> failures(parts);
    // Each part writes only its own slot of `found` and `failures`, both sized beforehand, so the
    // threads need no lock.
    const auto scanPart = [&](std::size_t part) {
      // Parts are half-open ranges that share their edges, so no id is missed or read twice. Ids 1
      // to 800000 give [1, 100001) for part 0 and [700001, 800001) for part 7, which includes the
      // highest id. The product is taken in 128 bits because a wide span times the part number
      // could overflow 64.
      const PlayerId from = low + static_cast<PlayerId>((static_cast<__int128>(high - low + 1) * part) / parts);
      const PlayerId to = low + static_cast<PlayerId>((static_cast<__int128>(high - low + 1) * (part + 1)) / parts);
      // A connection of its own that reads straight from the mapped file. (Not the pool's:
      // a mapped reader remaps whenever the writer grows the file, which costs the server more
      // than it saves on small reads.)
      StoreFailure openFailure;
      auto reader = SqliteConnection::Open(path, openFailure);
      if (!reader) {
        failures[part] = openFailure;
        return;
      }
      reader->Run("PRAGMA query_only=ON");
      // Asks for a mapping of up to 64 GiB; SQLite lowers this to its built-in limit.
      reader->Run("PRAGMA mmap_size=68719476736");
      // Declared after `reader`, so it is destroyed first and resets while the connection is still
      // open.
      SqliteStatement scan = reader->Prepare(
          "SELECT player_id, score, reached_at FROM bests WHERE board = ?1 AND period = ?2 AND window_start = ?3 "
          "AND player_id >= ?4 AND player_id < ?5");
      BindWindow(scan, window);
      scan.Bind(4, from).Bind(5, to);
      int rc;
      while ((rc = scan.Step()) == SQLITE_ROW) {
        const ScoreEntry entry{scan.Int(0), scan.Int(1), scan.Int(2)};
        // Checks each row before it is kept: ids start at 1 and scores run from 0 to MaxScore
        // inclusive. One bad row fails the part, and nothing from that part is visited.
        if (entry.playerId <= 0 || entry.score < 0 || entry.score > MaxScore) {
          failures[part] = Failed(StoreError::Corrupt, "an impossible best (player " + std::to_string(entry.playerId) +
                                                           ", score " + std::to_string(entry.score) + ")");
          return;
        }
        found[part].push_back(entry);
      }
      if (rc != SQLITE_DONE) failures[part] = reader->LastFailure("scanning the bests");
    };
    std::vector<std::thread> scanners;
    for (std::size_t part = 1; part < parts; ++part) scanners.emplace_back(scanPart, part);
    // Part 0 runs on the calling thread, so a window with a single part starts no extra thread.
    scanPart(0);
    // All threads must finish before `found` and `failures` are read, and before these locals go
    // away.
    for (auto& scanner : scanners) scanner.join();
    for (std::size_t part = 0; part < parts; ++part) {
      if (failures[part]) return *failures[part];
      for (const ScoreEntry& entry : found[part]) visit(window, entry);
      rows += found[part].size();
      // Swapping with an empty vector frees the part's memory at once, where clear() would keep
      // its capacity.
      std::vector<ScoreEntry>().swap(found[part]);
    }
  }
  return rows;
}

StoreResult<std::uint64_t> SqliteStore::DropWindowsBefore(std::string_view board, std::int64_t second) {
  std::uint64_t dropped = 0;
  std::optional<StoreFailure> failure = writer.Run([&](SqliteConnection& db) -> std::optional<StoreFailure> {
    // Only day and week windows are listed, so rows of any other period stay.
    const std::pair<const char*, std::int64_t> lengths[] = {{"day", 86'400}, {"week", 7 * 86'400}};
    for (const auto& [period, length] : lengths) {
      SqliteStatement drop =
          db.Prepare("DELETE FROM bests WHERE board = ?1 AND period = ?2 AND window_start <= ?3");
      // A window has ended when start + length <= second, which is the same as start <= second -
      // length. For second = 864000, day windows starting at 777600 or earlier go; the one at
      // 777600 ends exactly then. Week windows go from 259200 down.
      drop.BindText(1, board).BindText(2, period).Bind(3, second - length);
      if (drop.Step() != SQLITE_DONE) return db.LastFailure("dropping ended windows");
      dropped += static_cast<std::uint64_t>(db.Changes());
    }
    return std::nullopt;
  });
  if (failure) return *failure;
  return dropped;
}

// Adds players in jobs of up to 50,000, so 120,000 players take three. A failure undoes its own
// job only: players from earlier jobs stay stored, though their ids are not returned. On success
// ids[i] belongs to players[i], and empty input gives an empty list without running a job.
StoreResult<std::vector<PlayerId>> SqliteStore::Import(std::span<const ImportedPlayer> players) {
  std::vector<PlayerId> ids;
  ids.reserve(players.size());
  constexpr std::size_t PerTransaction = 50'000;
  for (std::size_t first = 0; first < players.size(); first += PerTransaction) {
    const std::size_t last = std::min(players.size(), first + PerTransaction);
    std::vector<PlayerId> made;
    std::optional<StoreFailure> failure = writer.Run([&](SqliteConnection& db) -> std::optional<StoreFailure> {
      // Starts the list afresh whenever the job runs, so it matches the rows of that run.
      made.clear();
      for (std::size_t i = first; i < last; ++i) {
        const ImportedPlayer& player = players[i];
        {
          SqliteStatement insert = db.Prepare("INSERT INTO players(device_hash, name) VALUES(?1, ?2)");
          insert.BindBlob(1, player.deviceHash).BindText(2, player.name);
          // A device hash that is already stored, or listed twice in the input, breaks the UNIQUE
          // constraint and fails the whole job.
          if (insert.Step() != SQLITE_DONE) return db.LastFailure("importing a player");
        }
        const PlayerId id = sqlite3_last_insert_rowid(db.Handle());
        made.push_back(id);
        for (const auto& [window, best] : player.bests) {
          // Using the upsert means that a window listed twice for one player keeps the better
          // score instead of failing on the primary key.
          SqliteStatement offer = db.Prepare(OfferBest);
          BindWindow(offer, window);
          offer.Bind(4, id).Bind(5, best.score).Bind(6, best.reachedAt);
          if (offer.Step() != SQLITE_DONE) return db.LastFailure("importing a best");
        }
      }
      return std::nullopt;
    });
    if (failure) return *failure;
    // Ids join the answer only after their job has succeeded.
    ids.insert(ids.end(), made.begin(), made.end());
  }
  return ids;
}

}  // namespace mtserver
