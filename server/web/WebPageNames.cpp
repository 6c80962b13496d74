/*
 * Looks names up in the directory first and asks the store only for the ids still unnamed. When
 * the store call gives no result, those ids are simply absent from the map.
 */
#include "server/web/WebPageNames.h"

namespace mtserver {

std::unordered_map<PlayerId, std::string> WebPageNames::Of(const std::vector<PlayerId>& ids) const {
  std::unordered_map<PlayerId, std::string> named;
  for (PlayerName& player : names.FindMany(ids)) named.emplace(player.playerId, std::move(player.name));
  std::vector<PlayerId> unknown;
  for (PlayerId id : ids) {
    if (named.count(id) == 0) unknown.push_back(id);
  }
  // The NameWatchingStore the store answers through remembers what it said.
  if (unknown.empty()) return named;
  if (auto found = store.Names(unknown)) {
    for (PlayerName& player : found.Value()) named.emplace(player.playerId, std::move(player.name));
  }
  return named;
}

}  // namespace mtserver
