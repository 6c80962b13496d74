#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/store/SqliteCheckpointer.h"
#include "server/store/SqliteConnection.h"
#include "server/store/SqliteWriter.h"
#include "server/store/Store.h"

namespace mtserver {

/// The store in one SQLite file (WAL mode, full syncs): the default for one server process.
/// Changes go through the single SqliteWriter (group commit); reads use a pool of reader
/// connections, which WAL lets run beside the writer; the SqliteCheckpointer moves the log
/// back into the file beside both.
///
/// Schema (the format on disk):
///   meta(key TEXT PRIMARY KEY, value BLOB)                  — "device_salt": 32 random bytes
///   players(id INTEGER PRIMARY KEY, device_hash BLOB UNIQUE, name TEXT)
///   bests(board TEXT, period TEXT, window_start INTEGER, player_id INTEGER,
///         score INTEGER, reached_at INTEGER,
///         PRIMARY KEY(board, period, window_start, player_id)) WITHOUT ROWID
/// `period` is "all", "week" or "day"; `reached_at` is Micros. Pages are 1 KB: a submit
/// dirties one leaf per window at random, and every dirty page is synced at the commit.
class SqliteStore final : public Store {
 public:
  /// Opens (or makes) the store in the file at `path`. Nothing and a failure in `failure`
  /// when the file cannot be opened or is not a store (left as it is).
  static std::unique_ptr<SqliteStore> Open(const std::string& path, StoreFailure& failure);

  StoreResult<std::string> DeviceSalt() override;
  StoreResult<DeviceSignIn> SignInDevice(std::string_view deviceHash, std::string_view name,
                                         std::string_view nameKey = {}, std::string_view nameIfTaken = {}) override;
  StoreResult<Done> Rename(PlayerId playerId, std::string_view name, std::string_view nameKey = {}) override;
  StoreResult<std::vector<PlayerName>> Names(std::span<const PlayerId> ids) override;
  StoreResult<std::vector<WindowBest>> SubmitBest(const ScoreSubmit& submit) override;
  StoreResult<std::uint64_t> ScanWindows(
      std::span<const WindowKey> windows,
      const std::function<void(const WindowKey&, const ScoreEntry&)>& visit) override;
  StoreResult<std::uint64_t> DropWindowsBefore(std::string_view board, std::int64_t second) override;
  StoreResult<std::vector<PlayerId>> Import(std::span<const ImportedPlayer> players) override;

 private:
  SqliteStore(std::string path, std::unique_ptr<SqliteConnection> writeConnection,
              std::unique_ptr<SqliteConnection> checkpointConnection);
  // A reader connection from the pool; it goes back to the pool when the last copy goes.
  std::shared_ptr<SqliteConnection> Borrow(StoreFailure& failure);
  std::optional<DeviceSignIn> FindDevice(SqliteConnection& connection, std::string_view deviceHash,
                                         std::optional<StoreFailure>& failure);

  std::string path;
  SqliteWriter writer;
  SqliteCheckpointer checkpointer;
  std::mutex poolLock;  // guards `pool`
  std::vector<std::unique_ptr<SqliteConnection>> pool;
  std::mutex saltLock;  // guards `salt`
  std::string salt;
};

}  // namespace mtserver
