#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "server/model/Ids.h"
#include "server/model/ScoreEntry.h"
#include "server/model/WindowKey.h"
#include "server/store/StoreRecords.h"
#include "server/store/StoreResult.h"

namespace mtserver {

/// The server's durable truth: players and each player's best score per window.
/// The rank index is only a view of it and is rebuilt from ScanWindows at start.
///
/// Contract for every implementation (SQLite today; PostgreSQL later):
/// - Every method may be called from any thread at the same time.
/// - A method that changes data (SignInDevice, Rename, SubmitBest, Import, DropWindowsBefore)
///   returns only once the change is durable: it survives a crash or `kill -9` the moment after.
///   On failure it changed nothing.
/// - A read sees every change whose call has returned.
/// - Texts (names, hashes) are stored and returned byte for byte; values reach the database
///   only as bound parameters, never spliced into SQL.
/// - Best scores only ever improve: a submit replaces a player's best in a window only when it
///   Improves() on it (ScoreEntry.h), in one atomic statement — never a read-then-write.
/// - Failures come back as StoreFailure values; methods do not throw.
/// - The destructor waits for the calls under way and leaves their changes durable.
///
/// Stored formats: a device hash is the 32-byte HMAC-SHA256 of the device secret keyed with
/// DeviceSalt(), kept as raw bytes; a name is UTF-8 text already checked by the caller;
/// `reachedAt` is Micros; a window is (board, period name, start second).
class Store {
 public:
  virtual ~Store() = default;

  /// The store's device salt: 32 random bytes made on the first call ever and the same for
  /// every later call and every process sharing the store.
  virtual StoreResult<std::string> DeviceSalt() = 0;

  /// The player whose device hash is `deviceHash`; when there is none, a new player with
  /// that hash and `name`. An existing player's name is left as it is. With a `nameKey` (the
  /// name's folded form) the new player holds that key, so no one else may take a name that
  /// looks the same; when another player holds it already, the new player is named
  /// `nameIfTaken` instead and holds no key.
  virtual StoreResult<DeviceSignIn> SignInDevice(std::string_view deviceHash, std::string_view name,
                                                 std::string_view nameKey = {}, std::string_view nameIfTaken = {}) = 0;

  /// Sets the player's name. With a `nameKey`, the player's key becomes that one in the same
  /// change: Taken (and nothing changed) when another player holds it. NotFound when there is
  /// no such player.
  virtual StoreResult<Done> Rename(PlayerId playerId, std::string_view name, std::string_view nameKey = {}) = 0;

  /// The names of those of `ids` that exist, in the order of `ids`; unknown ids are left
  /// out and repeated ones appear once.
  virtual StoreResult<std::vector<PlayerName>> Names(std::span<const PlayerId> ids) = 0;

  /// Offers `submit.score` to the player's best in each of `submit.windows` and returns the
  /// best of each window afterwards, in the order of `submit.windows`. A window's best
  /// changes to (score, submit.at) only when that Improves() on it. NotFound when the
  /// player does not exist.
  virtual StoreResult<std::vector<WindowBest>> SubmitBest(const ScoreSubmit& submit) = 0;

  /// Calls `visit` once for every best in any of `windows` (in no particular order), from
  /// one thread; for rebuilding a rank index.
  virtual StoreResult<std::uint64_t> ScanWindows(
      std::span<const WindowKey> windows,
      const std::function<void(const WindowKey&, const ScoreEntry&)>& visit) = 0;

  /// Forgets the bests of every Week and Day window of `board` that ended at or before
  /// `second` (seconds since the epoch); returns how many rows went.
  virtual StoreResult<std::uint64_t> DropWindowsBefore(std::string_view board, std::int64_t second) = 0;

  /// Writes many players at once (in large transactions) and returns their new ids in the
  /// order given. For benchmarks and imports, not for live traffic.
  virtual StoreResult<std::vector<PlayerId>> Import(std::span<const ImportedPlayer> players) = 0;
};

}  // namespace mtserver
