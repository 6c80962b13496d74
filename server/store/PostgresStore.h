#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/store/PostgresPool.h"
#include "server/store/Store.h"

namespace mtserver {

/// The store in a PostgreSQL database, shared by every server process pointed at it (the
/// schema is in store/PostgresSchema.h). Each call borrows one pooled connection; a change is
/// one autocommitted statement or one transaction, committed synchronously, so it is on disk
/// when the call returns. A broken connection fails the call with Unavailable and is replaced
/// on the next borrow. The pool and the cached salt are the only shared state; `saltLock`
/// guards `salt`.
class PostgresStore final : public Store {
 public:
  /// How the store connects.
  struct Settings {
    /// A libpq connection URI, "postgresql://user:password@host:port/database?...". It may
    /// hold a password: it is never logged or put in a failure's detail. Without them, it
    /// gets connect_timeout=5 and application_name=mergetide-server.
    std::string url;
    /// The most connections this process opens.
    std::size_t connections = 64;
    /// How long a call waits for a free connection before failing with Unavailable.
    std::chrono::milliseconds wait{5000};
    /// Rows ScanWindows reads per round trip (its memory stays this flat at any size).
    std::size_t scanPage = 20'000;
  };

  /// Connects, brings the schema up to date and returns the store; nothing and a failure in
  /// `failure` when the database cannot be reached or holds a schema this build cannot use.
  static std::unique_ptr<PostgresStore> Open(const Settings& settings, StoreFailure& failure);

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
  explicit PostgresStore(const Settings& settings);

  // Runs `work` on a borrowed session and turns whatever it throws into a failure; a broken
  // connection does not go back to the pool. `what` names the work in the failure's detail.
  template <class T>
  StoreResult<T> WithSession(const char* what, const std::function<StoreResult<T>(PostgresSession&)>& work);

  PostgresPool pool;
  const std::size_t scanPage;
  std::mutex saltLock;
  std::string salt;
};

}  // namespace mtserver
