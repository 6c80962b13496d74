#pragma once

#include <cstdint>
#include <map>
#include <utility>

#include "core/Component.h"
#include "core/Tracked.h"

namespace mergetide {

class GameManager;

/// Watches the pieces in the physics world, frame by frame, for pairs that should have
/// merged: two pieces in play of one mergeable level (0 to 9, or 999), neither merging
/// nor held, whose colliders touch. It times each such contact and counts those that
/// last longer than `limit`, and counts the game overs of the sessions it sees.
class ContactWatch : public mt::Component {
 public:
  /// A contact that lasts longer than this (game seconds) counts as a missed merge.
  double limit = 0.1;

  /// Contacts of mergeable same-level pairs that lasted longer than `limit`.
  int pairsOverLimit() const { return pairsOverLimit_; }
  /// The longest such contact seen, in game seconds.
  double longest() const { return longest_; }
  /// Sessions seen to reach their game over.
  int gameOvers() const { return gameOvers_; }

  void LateUpdate() override;

 private:
  void WatchGameOver(GameManager& manager);

  mt::WeakRef<GameManager> manager_;
  bool overSeen_ = false;
  std::map<std::pair<int, int>, double> touchingSince_;
  std::map<std::pair<int, int>, bool> counted_;
  int pairsOverLimit_ = 0;
  double longest_ = 0;
  int gameOvers_ = 0;
};

}  // namespace mergetide
