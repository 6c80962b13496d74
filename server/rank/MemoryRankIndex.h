#pragma once

#include <memory>
#include <shared_mutex>
#include <unordered_map>

#include "server/rank/RankIndex.h"
#include "server/rank/WindowRanking.h"

namespace mtserver {

/// The rank index of one server process, in memory: one WindowRanking per live window.
/// Its order, ranks and "absent" are those stated at the top of rank/RankIndex.h.
/// `windowsLock` guards the map of windows; each window has a lock of its own.
class MemoryRankIndex final : public RankIndex {
 public:
  void Load(const WindowKey& window, std::vector<ScoreEntry> entries) override;
  void Offer(const WindowKey& window, const ScoreEntry& entry) override;
  std::optional<RankedEntry> Find(const WindowKey& window, PlayerId playerId) const override;
  std::vector<RankedEntry> Page(const WindowKey& window, const std::optional<ScoreEntry>& after,
                                std::size_t limit) const override;
  std::vector<RankedEntry> Around(const WindowKey& window, PlayerId playerId,
                                  std::size_t around) const override;
  std::uint64_t Count(const WindowKey& window) const override;
  void Retain(std::span<const WindowKey> live) override;

 private:
  std::shared_ptr<WindowRanking> Existing(const WindowKey& window) const;
  std::shared_ptr<WindowRanking> Made(const WindowKey& window);

  mutable std::shared_mutex windowsLock;
  std::unordered_map<WindowKey, std::shared_ptr<WindowRanking>, WindowKeyHash> windows;
};

}  // namespace mtserver
