#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "server/store/Store.h"
#include "server/web/NameCache.h"

namespace mtserver {

/// A Store that keeps every player's name in a NameCache as it passes: sign-ins and
/// renames write through it, and Names answers from memory, asking the store only for ids
/// it has not seen. Everything else goes straight to the store it wraps. So the pages and
/// the API's lists name their rows without a query once the cache is warm.
///
/// Order: a rename holds its player's stripe lock across the store's write and the cache's
/// update, so two renames of one player leave the cache as the store; names read from the
/// store (sign-in of a known player, misses, warming) only fill ids not cached yet, so they
/// never undo a rename that landed meanwhile.
///
/// One process: a rename made through another server process sharing the store is not
/// seen here until this process restarts.
class NameCachingStore final : public Store {
 public:
  /// Wraps `inner`, which it owns.
  explicit NameCachingStore(std::unique_ptr<Store> inner);
  /// Stops the warming (if running) before the store closes.
  ~NameCachingStore() override;

  /// Fills the cache in the background with the names of the ids `nextIds` hands out (it is
  /// called until it returns an empty batch, from the warming thread).
  void Warm(std::function<std::vector<PlayerId>()> nextIds);
  /// True once the warming ended (or was never started).
  bool Warmed() const { return warmed; }
  /// The cache, for searching by name.
  const NameCache& Names() const { return cache; }

  StoreResult<std::string> DeviceSalt() override;
  StoreResult<DeviceSignIn> SignInDevice(std::string_view deviceHash, std::string_view name) override;
  StoreResult<Done> Rename(PlayerId playerId, std::string_view name) override;
  StoreResult<std::vector<PlayerName>> Names(std::span<const PlayerId> ids) override;
  StoreResult<std::vector<WindowBest>> SubmitBest(const ScoreSubmit& submit) override;
  StoreResult<std::uint64_t> ScanWindows(
      std::span<const WindowKey> windows,
      const std::function<void(const WindowKey&, const ScoreEntry&)>& visit) override;
  StoreResult<std::uint64_t> DropWindowsBefore(std::string_view board, std::int64_t second) override;
  StoreResult<std::vector<PlayerId>> Import(std::span<const ImportedPlayer> players) override;

 private:
  std::unique_ptr<Store> inner;
  NameCache cache;
  std::array<std::mutex, 64> renameLocks;  // by player id modulo 64
  std::thread warmer;
  std::atomic<bool> stopWarming{false};
  std::atomic<bool> warmed{true};
};

}  // namespace mtserver
