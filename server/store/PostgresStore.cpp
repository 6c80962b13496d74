#include "server/store/PostgresStore.h"

#include <algorithm>
#include <pqxx/pqxx>
#include <unordered_map>
#include <unordered_set>

#include "server/auth/SecureRandom.h"
#include "server/store/PostgresSchema.h"

namespace mtserver {
namespace {

// Keeps the better of the stored best and the offered ones, in one statement: the WHERE of
// DO UPDATE is Improves() (model/ScoreEntry.h). A row that does not improve is left alone
// but locked, and comes back from RETURNING only when it was written.
std::string OfferSql(std::size_t windows) {
  std::string sql = "INSERT INTO bests AS b(board, period, window_start, player_id, score, reached_at) VALUES ";
  for (std::size_t i = 0; i < windows; ++i) {
    const std::size_t p = 4 + 3 * i;
    sql += i == 0 ? "($" : ", ($";
    sql += std::to_string(p);
    sql += "::text, $";
    sql += std::to_string(p + 1);
    sql += "::text, $";
    sql += std::to_string(p + 2);
    sql += "::bigint, $1::bigint, $2::bigint, $3::bigint)";
  }
  sql +=
      " ON CONFLICT(board, period, window_start, player_id) DO UPDATE SET score = EXCLUDED.score, "
      "reached_at = EXCLUDED.reached_at WHERE EXCLUDED.score > b.score OR "
      "(EXCLUDED.score = b.score AND EXCLUDED.reached_at < b.reached_at) "
      "RETURNING board, period, window_start";
  return sql;
}

// The statements every session prepares, by name.
const PostgresSession::Statement FindDevice{"find_device", "SELECT id, name FROM players WHERE device_hash = $1"};
const PostgresSession::Statement AddDevice{
    "add_device", "INSERT INTO players(device_hash, name) VALUES($1, $2) ON CONFLICT(device_hash) DO NOTHING RETURNING id"};
const PostgresSession::Statement RenamePlayer{"rename", "UPDATE players SET name = $2 WHERE id = $1"};
const PostgresSession::Statement ReadNames{"names", "SELECT id, name FROM players WHERE id = ANY($1::bigint[])"};
const PostgresSession::Statement PlayerExists{"player", "SELECT 1 FROM players WHERE id = $1"};
const PostgresSession::Statement ReadBest{
    "read_best",
    "SELECT score, reached_at FROM bests WHERE board = $1 AND period = $2 AND window_start = $3 AND player_id = $4"};
// One page of a window for the scan, in player order after the last one read.
const PostgresSession::Statement ScanPage{
    "scan",
    "SELECT player_id, score, reached_at FROM bests WHERE board = $1 AND period = $2 AND window_start = $3 "
    "AND player_id > $4 ORDER BY player_id LIMIT $5"};
// A window ended at or before `second` when start + its length <= second.
const PostgresSession::Statement DropEnded{
    "drop_windows",
    "DELETE FROM bests WHERE board = $1 AND ((period = 'day' AND window_start <= $2) OR "
    "(period = 'week' AND window_start <= $3))"};

PostgresSession::Statement Offer(std::size_t windows) { return {"offer" + std::to_string(windows), OfferSql(windows)}; }

std::vector<PostgresSession::Statement> EveryStatement() {
  // A submit counts in three windows (all, week, day); other counts are prepared when met.
  return {FindDevice, AddDevice, RenamePlayer, ReadNames, PlayerExists, ReadBest, ScanPage, DropEnded,
          Offer(1), Offer(2), Offer(3)};
}

std::string Use(PostgresSession& session, const PostgresSession::Statement& statement) {
  return session.Prepared(statement.first, statement.second);
}

// Players written per Import transaction.
constexpr std::size_t ImportPerTransaction = 100'000;

StoreFailure Failed(StoreError error, std::string detail) { return StoreFailure{error, std::move(detail)}; }

pqxx::binarystring Bytes(std::string_view bytes) { return pqxx::binarystring(bytes.data(), bytes.size()); }

std::string WindowName(const WindowKey& window) {
  return window.board + "/" + std::string(PeriodName(window.period)) + "/" + std::to_string(window.start);
}

// What a PostgreSQL error means for the caller: the SQLSTATE classes that say "try again"
// (connection, resources, shutdown, serialization) are Unavailable; the rest Internal.
StoreError ErrorOf(const pqxx::sql_error& error) {
  const std::string& state = error.sqlstate();
  if (state == "53100") return StoreError::DiskFull;
  if (state.rfind("08", 0) == 0 || state.rfind("53", 0) == 0 || state.rfind("57", 0) == 0 ||
      state == "40001" || state == "40P01") {
    return StoreError::Unavailable;
  }
  return StoreError::Internal;
}

// Hex of raw bytes, as COPY's text format takes a bytea ("\x…").
std::string ByteaText(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string text = "\\x";
  text.reserve(2 + bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += Digits[byte >> 4];
    text += Digits[byte & 15];
  }
  return text;
}

// `url` with what a server wants when the URL leaves it out: a connection attempt that gives
// up after 5 s (libpq would wait for the system's TCP timeout), and a name in pg_stat_activity.
std::string WithDefaults(std::string url) {
  const bool uri = url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0;
  auto add = [&](const char* key, const char* value) {
    if (url.find(std::string(key) + "=") != std::string::npos) return;
    if (uri) {
      url += url.find('?') == std::string::npos ? '?' : '&';
    } else if (!url.empty()) {
      url += ' ';
    }
    url += key;
    url += '=';
    url += value;
  };
  add("connect_timeout", "5");
  add("application_name", "mergetide-server");
  return url;
}

}  // namespace

std::unique_ptr<PostgresStore> PostgresStore::Open(const Settings& settings, StoreFailure& failure) {
  // The schema first, on a connection of its own: the pool's sessions prepare statements
  // over its tables as they connect.
  try {
    pqxx::connection connection(WithDefaults(settings.url));
    if (auto migrated = PostgresSchema::Migrate(connection)) {
      failure = *migrated;
      return nullptr;
    }
  } catch (const std::exception& error) {
    failure = Failed(StoreError::Unavailable, std::string("cannot connect to PostgreSQL: ") + error.what());
    return nullptr;
  }
  std::unique_ptr<PostgresStore> store(new PostgresStore(settings));
  // One session now, so a server that cannot work with the database says so at start.
  if (!store->pool.Borrow(failure)) return nullptr;
  return store;
}

PostgresStore::PostgresStore(const Settings& settings)
    : pool(WithDefaults(settings.url), settings.connections, settings.wait, EveryStatement()), scanPage(std::max<std::size_t>(1, settings.scanPage)) {}

template <class T>
StoreResult<T> PostgresStore::WithSession(const char* what,
                                          const std::function<StoreResult<T>(PostgresSession&)>& work) {
  StoreFailure failure;
  PostgresPool::Lease session = pool.Borrow(failure);
  if (!session) return failure;
  try {
    return work(*session);
  } catch (const pqxx::broken_connection& error) {
    session.Broken();
    return Failed(StoreError::Unavailable, std::string(what) + ": the connection broke: " + error.what());
  } catch (const pqxx::in_doubt_error& error) {
    // The commit may or may not have happened; every change here is safe to send again.
    session.Broken();
    return Failed(StoreError::Unavailable, std::string(what) + ": commit in doubt: " + error.what());
  } catch (const pqxx::sql_error& error) {
    return Failed(ErrorOf(error), std::string(what) + ": " + error.what());
  } catch (const std::exception& error) {
    // A session whose state we do not know is not lent again.
    session.Broken();
    return Failed(StoreError::Internal, std::string(what) + ": " + error.what());
  }
}

StoreResult<std::string> PostgresStore::DeviceSalt() {
  {
    std::lock_guard guard(saltLock);
    if (!salt.empty()) return salt;
  }
  const std::string fresh = SecureRandom::Bytes(32);
  StoreResult<std::string> stored = WithSession<std::string>("the device salt", [&](PostgresSession& session) -> StoreResult<std::string> {
    pqxx::nontransaction work(session.Connection());
    // Whoever inserts first wins; everyone then reads the winner's salt.
    work.exec_params(
        "INSERT INTO mergetide_meta(key, value) VALUES('device_salt', $1) ON CONFLICT(key) DO NOTHING",
        Bytes(fresh));
    pqxx::result row = work.exec("SELECT value FROM mergetide_meta WHERE key = 'device_salt'");
    if (row.empty()) return Failed(StoreError::Internal, "the device salt vanished");
    std::string value = pqxx::binarystring(row[0][0]).str();
    if (value.size() != 32) return Failed(StoreError::Corrupt, "the device salt is not 32 bytes");
    return value;
  });
  if (!stored) return stored;
  std::lock_guard guard(saltLock);
  salt = stored.Value();
  return salt;
}

StoreResult<DeviceSignIn> PostgresStore::SignInDevice(std::string_view deviceHash, std::string_view name,
                                                      std::string_view nameKey, std::string_view nameIfTaken) {
  return WithSession<DeviceSignIn>("signing in a device", [&](PostgresSession& session) -> StoreResult<DeviceSignIn> {
    const std::string find = Use(session, FindDevice);
    const pqxx::binarystring hash = Bytes(deviceHash);
    {
      // Most sign-ins are of players who exist: answered without a write.
      pqxx::nontransaction work(session.Connection());
      pqxx::result found = work.exec_prepared(find, hash);
      if (!found.empty()) return DeviceSignIn{found[0][0].as<PlayerId>(), found[0][1].as<std::string>(), false};
      if (nameKey.empty()) {
        pqxx::result made = work.exec_prepared(Use(session, AddDevice), hash, std::string(name));
        if (!made.empty()) return DeviceSignIn{made[0][0].as<PlayerId>(), std::string(name), true};
      }
    }
    if (!nameKey.empty()) {
      // A new player with a name key: the player and its key in one transaction, or the name
      // another holds swapped for `nameIfTaken`.
      pqxx::work claim(session.Connection());
      pqxx::result made = claim.exec_params(
          "INSERT INTO players(device_hash, name) VALUES($1, $2) ON CONFLICT(device_hash) DO NOTHING RETURNING id", hash,
          std::string(name));
      if (!made.empty()) {
        const PlayerId id = made[0][0].as<PlayerId>();
        pqxx::result held = claim.exec_params(
            "INSERT INTO name_keys(name_key, player_id) VALUES($1, $2) ON CONFLICT(name_key) DO NOTHING",
            std::string(nameKey), id);
        std::string given(name);
        if (held.affected_rows() == 0) {
          given = std::string(nameIfTaken);
          claim.exec_params("UPDATE players SET name = $2 WHERE id = $1", id, given);
        }
        claim.commit();
        return DeviceSignIn{id, given, true};
      }
    }
    // Another sign-in of the same device made the player a moment ago.
    pqxx::nontransaction work(session.Connection());
    pqxx::result found = work.exec_prepared(find, hash);
    if (found.empty()) return Failed(StoreError::Internal, "a device vanished while signing in");
    return DeviceSignIn{found[0][0].as<PlayerId>(), found[0][1].as<std::string>(), false};
  });
}

StoreResult<Done> PostgresStore::Rename(PlayerId playerId, std::string_view name, std::string_view nameKey) {
  return WithSession<Done>("renaming a player", [&](PostgresSession& session) -> StoreResult<Done> {
    if (!nameKey.empty()) {
      // The name and the key move together: the player's old key goes, the new one is taken
      // unless someone else holds it (then the transaction is dropped and nothing changed).
      pqxx::work work(session.Connection());
      pqxx::result renamed = work.exec_params("UPDATE players SET name = $2 WHERE id = $1", playerId, std::string(name));
      if (renamed.affected_rows() == 0) return Failed(StoreError::NotFound, "no player " + std::to_string(playerId));
      pqxx::result holder = work.exec_params("SELECT player_id FROM name_keys WHERE name_key = $1 FOR UPDATE",
                                             std::string(nameKey));
      if (!holder.empty() && holder[0][0].as<PlayerId>() != playerId) {
        return Failed(StoreError::Taken, "the name is held by another player");
      }
      work.exec_params("DELETE FROM name_keys WHERE player_id = $1", playerId);
      pqxx::result held = work.exec_params(
          "INSERT INTO name_keys(name_key, player_id) VALUES($1, $2) ON CONFLICT(name_key) DO NOTHING",
          std::string(nameKey), playerId);
      if (held.affected_rows() == 0) return Failed(StoreError::Taken, "the name is held by another player");
      work.commit();
      return Done{};
    }
    pqxx::nontransaction work(session.Connection());
    pqxx::result renamed = work.exec_prepared(
Use(session, RenamePlayer), playerId, std::string(name));
    if (renamed.affected_rows() == 0) return Failed(StoreError::NotFound, "no player " + std::to_string(playerId));
    return Done{};
  });
}

StoreResult<std::vector<PlayerName>> PostgresStore::Names(std::span<const PlayerId> ids) {
  std::vector<PlayerId> unique;
  unique.reserve(ids.size());
  {
    std::unordered_set<PlayerId> seen;
    for (PlayerId id : ids) {
      if (seen.insert(id).second) unique.push_back(id);
    }
  }
  if (unique.empty()) return std::vector<PlayerName>{};
  return WithSession<std::vector<PlayerName>>("reading names", [&](PostgresSession& session) -> StoreResult<std::vector<PlayerName>> {
    // The ids travel as one bound array value, "{1,2,3}", made of integers only.
    std::string array = "{";
    for (std::size_t i = 0; i < unique.size(); ++i) {
      if (i > 0) array += ',';
      array += std::to_string(unique[i]);
    }
    array += "}";
    pqxx::nontransaction work(session.Connection());
    pqxx::result rows = work.exec_prepared(
Use(session, ReadNames), array);
    std::unordered_map<PlayerId, std::string> names;
    for (const auto& row : rows) names.emplace(row[0].as<PlayerId>(), row[1].as<std::string>());
    std::vector<PlayerName> out;
    out.reserve(names.size());
    for (PlayerId id : unique) {
      auto name = names.find(id);
      if (name != names.end()) out.push_back(PlayerName{id, std::move(name->second)});
    }
    return out;
  });
}

StoreResult<std::vector<WindowBest>> PostgresStore::SubmitBest(const ScoreSubmit& submit) {
  // A window named twice is offered once (one statement cannot touch a row twice).
  std::vector<WindowKey> windows;
  for (const WindowKey& window : submit.windows) {
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
  }
  return WithSession<std::vector<WindowBest>>("submitting a best", [&](PostgresSession& session) -> StoreResult<std::vector<WindowBest>> {
    pqxx::nontransaction work(session.Connection());
    const ScoreEntry offered{submit.playerId, submit.score, submit.at};
    std::vector<bool> improved(windows.size(), false);
    if (windows.empty()) {
      pqxx::result player = work.exec_prepared(Use(session, PlayerExists), submit.playerId);
      if (player.empty()) return Failed(StoreError::NotFound, "no player " + std::to_string(submit.playerId));
    } else {
      std::vector<std::string> values{std::to_string(submit.playerId), std::to_string(submit.score),
                                      std::to_string(submit.at)};
      for (const WindowKey& window : windows) {
        values.push_back(window.board);
        values.emplace_back(PeriodName(window.period));
        values.push_back(std::to_string(window.start));
      }
      pqxx::result written;
      try {
        written = work.exec_prepared(
            Use(session, Offer(windows.size())),
            pqxx::prepare::make_dynamic_params(values));
      } catch (const pqxx::foreign_key_violation&) {
        return Failed(StoreError::NotFound, "no player " + std::to_string(submit.playerId));
      }
      for (const auto& row : written) {
        const WindowKey key{row[0].as<std::string>(), ParsePeriod(row[1].as<std::string>()).value_or(Period::All),
                            row[2].as<std::int64_t>()};
        auto at = std::find(windows.begin(), windows.end(), key);
        if (at != windows.end()) improved[static_cast<std::size_t>(at - windows.begin())] = true;
      }
    }
    std::unordered_map<std::size_t, ScoreEntry> standing;  // the kept best of each window not improved
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (improved[i]) continue;
      pqxx::result row = work.exec_prepared(Use(session, ReadBest), windows[i].board,
                                            std::string(PeriodName(windows[i].period)), windows[i].start,
                                            submit.playerId);
      if (row.empty()) return Failed(StoreError::Internal, "a best vanished in " + WindowName(windows[i]));
      standing[i] = ScoreEntry{submit.playerId, row[0][0].as<Score>(), row[0][1].as<Micros>()};
    }
    std::vector<WindowBest> bests;
    bests.reserve(submit.windows.size());
    for (const WindowKey& window : submit.windows) {
      const std::size_t i = static_cast<std::size_t>(std::find(windows.begin(), windows.end(), window) - windows.begin());
      bests.push_back(WindowBest{window, improved[i] ? offered : standing[i], improved[i]});
    }
    return bests;
  });
}

StoreResult<std::uint64_t> PostgresStore::ScanWindows(
    std::span<const WindowKey> windows, const std::function<void(const WindowKey&, const ScoreEntry&)>& visit) {
  return WithSession<std::uint64_t>("scanning the bests", [&](PostgresSession& session) -> StoreResult<std::uint64_t> {
    // One snapshot for the whole scan, read page by page so memory stays flat at any size.
    pqxx::transaction<pqxx::repeatable_read, pqxx::read_only> work(session.Connection());
    const std::string scan = Use(session, ScanPage);
    std::uint64_t rows = 0;
    for (const WindowKey& window : windows) {
      const std::string period(PeriodName(window.period));
      PlayerId last = 0;
      for (;;) {
        pqxx::result page = work.exec_prepared(scan, window.board, period, window.start, last,
                                                 static_cast<long long>(scanPage));
        for (const auto& row : page) {
          const ScoreEntry entry{row[0].as<PlayerId>(), row[1].as<Score>(), row[2].as<Micros>()};
          if (entry.playerId <= 0 || entry.score < 0 || entry.score > MaxScore) {
            return Failed(StoreError::Corrupt, "an impossible best (player " + std::to_string(entry.playerId) +
                                                   ", score " + std::to_string(entry.score) + ")");
          }
          visit(window, entry);
          last = entry.playerId;
          ++rows;
        }
        if (page.size() < scanPage) break;
      }
    }
    work.commit();
    return rows;
  });
}

StoreResult<std::uint64_t> PostgresStore::DropWindowsBefore(std::string_view board, std::int64_t second) {
  return WithSession<std::uint64_t>("dropping ended windows", [&](PostgresSession& session) -> StoreResult<std::uint64_t> {
    pqxx::nontransaction work(session.Connection());
    pqxx::result dropped = work.exec_prepared(
        Use(session, DropEnded),
        std::string(board), second - 86'400, second - 7 * 86'400);
    return static_cast<std::uint64_t>(dropped.affected_rows());
  });
}

StoreResult<std::vector<PlayerId>> PostgresStore::Import(std::span<const ImportedPlayer> players) {
  std::vector<PlayerId> ids;
  ids.reserve(players.size());
  for (std::size_t first = 0; first < players.size(); first += ImportPerTransaction) {
    const std::size_t count = std::min(ImportPerTransaction, players.size() - first);
    StoreResult<std::vector<PlayerId>> made =
        WithSession<std::vector<PlayerId>>("importing players", [&](PostgresSession& session) -> StoreResult<std::vector<PlayerId>> {
          pqxx::work work(session.Connection());
          // Ids come from the table's own sequence, so live sign-ins never collide with them.
          pqxx::result reserved = work.exec_params(
              "SELECT nextval(pg_get_serial_sequence('players', 'id')) FROM generate_series(1, $1)",
              static_cast<long long>(count));
          std::vector<PlayerId> batch;
          batch.reserve(count);
          for (const auto& row : reserved) batch.push_back(row[0].as<PlayerId>());
          {
            pqxx::stream_to copy(work, "players", std::vector<std::string>{"id", "device_hash", "name"});
            for (std::size_t i = 0; i < count; ++i) {
              const ImportedPlayer& player = players[first + i];
              copy << std::make_tuple(batch[i], ByteaText(player.deviceHash), player.name);
            }
            copy.complete();
          }
          {
            pqxx::stream_to copy(work, "bests",
                                 std::vector<std::string>{"board", "period", "window_start", "player_id", "score",
                                                          "reached_at"});
            for (std::size_t i = 0; i < count; ++i) {
              // A window given twice for one player keeps the better best, as offers would.
              std::vector<std::pair<WindowKey, ScoreEntry>> kept;
              for (const auto& [window, best] : players[first + i].bests) {
                auto same = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.first == window; });
                if (same == kept.end()) {
                  kept.emplace_back(window, best);
                } else if (Improves(best, same->second)) {
                  same->second = best;
                }
              }
              for (const auto& [window, best] : kept) {
                copy << std::make_tuple(window.board, std::string(PeriodName(window.period)), window.start, batch[i],
                                        best.score, best.reachedAt);
              }
            }
            copy.complete();
          }
          work.commit();
          return batch;
        });
    if (!made) return made.Failure();
    ids.insert(ids.end(), made.Value().begin(), made.Value().end());
  }
  return ids;
}

}  // namespace mtserver
