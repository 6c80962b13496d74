/*
 * Puts a name cache in front of another store. Names asks the cache first and the inner store for
 * the rest, while sign-ins, renames, imports and the warming thread feed the cache after the inner
 * store has succeeded. Rename is the one path that overwrites a cached name; the others fill gaps
 * only.
 */
#include "server/web/NameCachingStore.h"

#include <unordered_map>
#include <unordered_set>

namespace mtserver {

NameCachingStore::NameCachingStore(std::unique_ptr<Store> inner) : inner(std::move(inner)) {}

NameCachingStore::~NameCachingStore() {
  // The flag is looked at between batches, so the join can wait for one batch to finish. The
  // thread uses `inner` and `cache`, so it must end before they are destroyed.
  stopWarming = true;
  if (warmer.joinable()) warmer.join();
}

void NameCachingStore::Warm(std::function<std::vector<PlayerId>()> nextIds) {
  // A finished thread stays joinable until it is joined, so a second call does nothing even after
  // the warming has ended.
  if (warmer.joinable()) return;
  warmed = false;
  warmer = std::thread([this, nextIds = std::move(nextIds)] {
    while (!stopWarming) {
      const std::vector<PlayerId> ids = nextIds();
      if (ids.empty()) break;
      auto names = inner->Names(ids);
      if (!names) break;  // the misses will ask again
      for (const PlayerName& player : names.Value()) cache.PutIfAbsent(player.playerId, player.name);
    }
    // Also reached after a store failure or a stop, so true does not mean that every name is
    // cached.
    warmed = true;
  });
}

StoreResult<std::string> NameCachingStore::DeviceSalt() { return inner->DeviceSalt(); }

StoreResult<DeviceSignIn> NameCachingStore::SignInDevice(std::string_view deviceHash, std::string_view name) {
  auto signIn = inner->SignInDevice(deviceHash, name);
  // Caches the name the store returned, which for a known player may differ from the `name` passed
  // in.
  if (signIn) cache.PutIfAbsent(signIn.Value().playerId, signIn.Value().name);
  return signIn;
}

StoreResult<Done> NameCachingStore::Rename(PlayerId playerId, std::string_view name) {
  // Ids 5 and 69 share a lock, since both leave 5 modulo 64; that costs a wait but does not affect
  // the result.
  std::lock_guard guard(renameLocks[static_cast<std::size_t>(playerId) % renameLocks.size()]);
  auto renamed = inner->Rename(playerId, name);
  if (renamed) cache.Put(playerId, name);
  return renamed;
}

StoreResult<std::vector<PlayerName>> NameCachingStore::Names(std::span<const PlayerId> ids) {
  // The answer keeps the order of `ids`, each id once; an id the store does not know is left out.
  std::vector<PlayerName> found;
  found.reserve(ids.size());
  std::vector<PlayerId> missing;
  std::unordered_set<PlayerId> seen;
  for (PlayerId id : ids) {
    if (!seen.insert(id).second) continue;
    auto name = cache.Find(id);
    if (!name) missing.push_back(id);
    // A miss keeps its place with an empty name. For ids 7, 3, 7, 9 with only 3 cached, `found`
    // holds 7, 3, 9 and `missing` holds 7, 9.
    found.push_back(PlayerName{id, name ? std::move(*name) : std::string{}});
  }
  if (missing.empty()) return found;
  auto asked = inner->Names(missing);
  // One failed query fails the whole call, even when some of the names were cached.
  if (!asked) return asked.Failure();
  // Points at names inside `asked`, which therefore must stay alive and unchanged until the loop
  // below is done.
  std::unordered_map<PlayerId, const std::string*> fromStore;
  for (const PlayerName& player : asked.Value()) {
    cache.PutIfAbsent(player.playerId, player.name);
    fromStore.emplace(player.playerId, &player.name);
  }
  std::vector<PlayerName> out;
  out.reserve(found.size());
  for (PlayerName& player : found) {
    // An empty name marks a place still to be filled; an id the store did not return either is
    // dropped here.
    if (player.name.empty()) {
      auto stored = fromStore.find(player.playerId);
      if (stored == fromStore.end()) continue;
      player.name = *stored->second;
    }
    out.push_back(std::move(player));
  }
  return out;
}

StoreResult<std::vector<WindowBest>> NameCachingStore::SubmitBest(const ScoreSubmit& submit) {
  return inner->SubmitBest(submit);
}

StoreResult<std::uint64_t> NameCachingStore::ScanWindows(
    std::span<const WindowKey> windows, const std::function<void(const WindowKey&, const ScoreEntry&)>& visit) {
  return inner->ScanWindows(windows, visit);
}

StoreResult<std::uint64_t> NameCachingStore::DropWindowsBefore(std::string_view board, std::int64_t second) {
  return inner->DropWindowsBefore(board, second);
}

StoreResult<std::vector<PlayerId>> NameCachingStore::Import(std::span<const ImportedPlayer> players) {
  auto imported = inner->Import(players);
  if (imported) {
    for (std::size_t i = 0; i < players.size() && i < imported.Value().size(); ++i) {
      cache.PutIfAbsent(imported.Value()[i], players[i].name);
    }
  }
  return imported;
}

}  // namespace mtserver
