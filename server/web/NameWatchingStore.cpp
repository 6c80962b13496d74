/*
 * Forwards calls to the wrapped store and copies the player names that pass by into an in-memory
 * directory. The directory is updated after the store has answered with success, so a failed call
 * leaves it as it was. Sign-ins and renames overwrite the name held, while warming, imports and
 * the sole-writer path only fill ids still absent. One background thread may share the store and
 * the directory with the callers, and the destructor ends it before either is destroyed.
 */
#include "server/web/NameWatchingStore.h"

#include <chrono>
#include <unordered_map>

namespace mtserver {

NameWatchingStore::NameWatchingStore(std::unique_ptr<Store> inner) : inner(std::move(inner)) {}

NameWatchingStore::~NameWatchingStore() {
  {
    // The waiting thread tests the flag under this lock. Setting it here keeps the notify from
    // landing between that test and the sleep, where it would be lost and the join would last the
    // whole rest.
    std::lock_guard guard(warmingLock);
    stopWarming = true;
  }
  warmingStop.notify_all();
  if (warmer.joinable()) warmer.join();
}

void NameWatchingStore::Warm(std::function<std::vector<PlayerId>()> nextIds) {
  // A finished thread stays joinable until joined, so a second call does nothing, even after the
  // first warming ended.
  if (warmer.joinable()) return;
  // Cleared before the thread starts, so Warmed() cannot still say true once Warm has returned
  // with work pending.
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

StoreResult<DeviceSignIn> NameWatchingStore::SignInDevice(std::string_view deviceHash, std::string_view name) {
  auto signIn = inner->SignInDevice(deviceHash, name);
  if (signIn) cache.Put(signIn.Value().playerId, signIn.Value().name);
  return signIn;
}

StoreResult<Done> NameWatchingStore::Rename(PlayerId playerId, std::string_view name) {
  // Ids 5 and 69 share stripe 5 (69 % 64) and merely wait for each other.
  std::lock_guard guard(renameLocks[static_cast<std::size_t>(playerId) % renameLocks.size()]);
  auto renamed = inner->Rename(playerId, name);
  if (renamed) cache.Put(playerId, name);
  return renamed;
}

StoreResult<std::vector<PlayerName>> NameWatchingStore::Names(std::span<const PlayerId> ids) {
  if (!soleWriter) {
    auto names = inner->Names(ids);
    if (names) cache.PutMany(names.Value(), /*onlyAbsent=*/false);
    return names;
  }
  // Every name of the store passes through here: those held are the store's.
  std::vector<PlayerName> held = cache.FindMany(std::vector<PlayerId>(ids.begin(), ids.end()));
  if (held.size() == ids.size()) return held;
  std::unordered_map<PlayerId, std::string> byId;
  for (PlayerName& name : held) byId.emplace(name.playerId, std::move(name.name));
  std::vector<PlayerId> unknown;
  for (PlayerId id : ids) {
    if (byId.count(id) == 0) unknown.push_back(id);
  }
  auto read = inner->Names(unknown);
  if (!read) return read;
  // A rename may have landed since the read, so a name already held is kept.
  cache.PutMany(read.Value(), /*onlyAbsent=*/true);
  for (PlayerName& name : read.Value()) byId.emplace(name.playerId, std::move(name.name));
  std::vector<PlayerName> found;
  found.reserve(byId.size());
  // Walking `ids` gives the answer in the order asked, with a repeated id repeated and an id
  // without a name left out.
  for (PlayerId id : ids) {
    auto name = byId.find(id);
    if (name != byId.end()) found.push_back(PlayerName{id, name->second});
  }
  return found;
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
    // Ids and players pair up by position, so the loop ends at the shorter of the two.
    for (std::size_t i = 0; i < players.size() && i < imported.Value().size(); ++i) {
      cache.PutIfAbsent(imported.Value()[i], players[i].name);
    }
  }
  return imported;
}

}  // namespace mtserver
