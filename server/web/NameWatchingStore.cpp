#include "server/web/NameWatchingStore.h"

#include <chrono>

namespace mtserver {

NameWatchingStore::NameWatchingStore(std::unique_ptr<Store> inner) : inner(std::move(inner)) {}

NameWatchingStore::~NameWatchingStore() {
  {
    std::lock_guard guard(warmingLock);
    stopWarming = true;
  }
  warmingStop.notify_all();
  if (warmer.joinable()) warmer.join();
}

void NameWatchingStore::Warm(std::function<std::vector<PlayerId>()> nextIds) {
  if (warmer.joinable()) return;
  warmed = false;
  warmer = std::thread([this, nextIds = std::move(nextIds)] {
    while (!stopWarming) {
      const auto started = std::chrono::steady_clock::now();
      const std::vector<PlayerId> ids = nextIds();
      if (ids.empty()) break;
      auto names = inner->Names(ids);
      if (!names) break;  // the misses will ask again
      cache.PutMany(names.Value(), /*onlyAbsent=*/true);
      // A million names read at full speed would keep a shared Redis a quarter busy for the
      // first ten seconds of a server; resting spreads that thinly over a minute.
      const auto took = std::chrono::steady_clock::now() - started;
      std::unique_lock guard(warmingLock);
      warmingStop.wait_for(guard, took * WarmingRestFactor, [&] { return stopWarming.load(); });
    }
    warmed = true;
  });
}

StoreResult<std::string> NameWatchingStore::DeviceSalt() { return inner->DeviceSalt(); }

StoreResult<DeviceSignIn> NameWatchingStore::SignInDevice(std::string_view deviceHash, std::string_view name,
                                                          std::string_view nameKey, std::string_view nameIfTaken) {
  auto signIn = inner->SignInDevice(deviceHash, name, nameKey, nameIfTaken);
  if (signIn) cache.Put(signIn.Value().playerId, signIn.Value().name);
  return signIn;
}

StoreResult<Done> NameWatchingStore::Rename(PlayerId playerId, std::string_view name, std::string_view nameKey) {
  std::lock_guard guard(renameLocks[static_cast<std::size_t>(playerId) % renameLocks.size()]);
  auto renamed = inner->Rename(playerId, name, nameKey);
  if (renamed) cache.Put(playerId, name);
  return renamed;
}

StoreResult<std::vector<PlayerName>> NameWatchingStore::Names(std::span<const PlayerId> ids) {
  auto names = inner->Names(ids);
  if (names) {
    cache.PutMany(names.Value(), /*onlyAbsent=*/false);
  }
  return names;
}

StoreResult<std::vector<WindowBest>> NameWatchingStore::SubmitBest(const ScoreSubmit& submit) {
  return inner->SubmitBest(submit);
}

StoreResult<std::uint64_t> NameWatchingStore::ScanWindows(
    std::span<const WindowKey> windows, const std::function<void(const WindowKey&, const ScoreEntry&)>& visit) {
  return inner->ScanWindows(windows, visit);
}

StoreResult<std::uint64_t> NameWatchingStore::DropWindowsBefore(std::string_view board, std::int64_t second) {
  return inner->DropWindowsBefore(board, second);
}

StoreResult<std::vector<PlayerId>> NameWatchingStore::Import(std::span<const ImportedPlayer> players) {
  auto imported = inner->Import(players);
  if (imported) {
    for (std::size_t i = 0; i < players.size() && i < imported.Value().size(); ++i) {
      cache.PutIfAbsent(imported.Value()[i], players[i].name);
    }
  }
  return imported;
}

}  // namespace mtserver
