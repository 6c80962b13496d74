/*
 * Maps each window to its ranking and passes calls on to it. Load and Offer go through Made, which
 * creates a missing ranking; the read calls go through Existing and answer with an empty result
 * when there is none. The map lock is released before the ranking does its work, so a long call on
 * one window does not block lookups of others.
 */
#include "server/rank/MemoryRankIndex.h"

#include <algorithm>
#include <mutex>

namespace mtserver {

// The returned shared pointer keeps the ranking alive for its caller even when Retain drops the
// window in the meantime.
std::shared_ptr<WindowRanking> MemoryRankIndex::Existing(const WindowKey& window) const {
  std::shared_lock guard(windowsLock);
  auto found = windows.find(window);
  return found == windows.end() ? nullptr : found->second;
}

std::shared_ptr<WindowRanking> MemoryRankIndex::Made(const WindowKey& window) {
  if (auto ranking = Existing(window)) return ranking;
  std::unique_lock guard(windowsLock);
  // Another thread may have made the ranking between the two locks; the slot is then already
  // filled and must be kept, or that thread's entries would be lost.
  auto& slot = windows[window];
  if (!slot) slot = std::make_shared<WindowRanking>();
  return slot;
}

void MemoryRankIndex::Load(const WindowKey& window, std::vector<ScoreEntry> entries) {
  Made(window)->Load(std::move(entries));
}

void MemoryRankIndex::Offer(const WindowKey& window, const ScoreEntry& entry) {
  Made(window)->Offer(entry);
}

std::optional<RankedEntry> MemoryRankIndex::Find(const WindowKey& window, PlayerId playerId) const {
  auto ranking = Existing(window);
  return ranking ? ranking->Find(playerId) : std::nullopt;
}

std::vector<RankedEntry> MemoryRankIndex::Page(const WindowKey& window, const std::optional<ScoreEntry>& after,
                                               std::size_t limit) const {
  auto ranking = Existing(window);
  return ranking ? ranking->Page(after, limit) : std::vector<RankedEntry>{};
}

std::vector<RankedEntry> MemoryRankIndex::Around(const WindowKey& window, PlayerId playerId,
                                                 std::size_t around) const {
  auto ranking = Existing(window);
  return ranking ? ranking->Around(playerId, around) : std::vector<RankedEntry>{};
}

std::uint64_t MemoryRankIndex::Count(const WindowKey& window) const {
  auto ranking = Existing(window);
  return ranking ? ranking->Count() : 0;
}

void MemoryRankIndex::Retain(std::span<const WindowKey> live) {
  std::unique_lock guard(windowsLock);
  std::erase_if(windows, [&](const auto& item) {
    // An empty `live` drops every window.
    return std::find(live.begin(), live.end(), item.first) == live.end();
  });
}

}  // namespace mtserver
