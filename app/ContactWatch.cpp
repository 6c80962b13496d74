/*
 * Once a frame, after the Update calls, times how long pairs of equal, mergeable pieces stay in
 * contact and keeps running totals. LateUpdate finds the game manager, lets WatchGameOver clear
 * the state of an earlier session, then tests the pairs in the pool. The totals carry on from
 * session to session; the contact times don't.
 */
#include "app/ContactWatch.h"

#include <algorithm>
#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "physics/CircleCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "play/Dongle.h"
#include "play/GameManager.h"

namespace mergetide {
namespace {

// LateUpdate dereferences circleCollider without a test of its own, so the pointer checks here
// must stay.
bool Watched(const Dongle& piece) {
  const bool mergeable = piece.level == Dongle::kSpecialLevel || (piece.level >= 0 && piece.level < Dongle::kTopLevel);
  return mergeable && piece.gameObject().activeInHierarchy() && !piece.isMerge && !piece.isDrag && piece.rigid &&
         piece.rigid->simulated() && piece.circleCollider;
}

}  // namespace

void ContactWatch::WatchGameOver(GameManager& manager) {
  if (!manager_.Is(&manager)) {
    // A new session (the scene was loaded again): its pieces are new too.
    manager_ = &manager;
    // The contact keys are pool positions, which would match unrelated pieces of the new session
    // if they were kept.
    overSeen_ = false;
    touchingSince_.clear();
    counted_.clear();
  }
  // isGameOver can stay set for many frames; overSeen_ makes it count once a session.
  if (manager.isGameOver && !overSeen_) {
    overSeen_ = true;
    ++gameOvers_;
  }
}

void ContactWatch::LateUpdate() {
  std::vector<GameManager*> managers = mt::GameObject::FindObjectsOfType<GameManager>();
  if (managers.empty()) return;
  GameManager& manager = *managers.front();
  WatchGameOver(manager);

  const mt::PhysicsWorld& physics = mt::Application::Current().Get<mt::PhysicsWorld>();
  const double now = mt::Time::time();
  const std::vector<Dongle*>& pool = manager.donglePool;
  // Holds only the pairs that touch in this frame, so a contact that broke is dropped when this
  // map replaces touchingSince_.
  std::map<std::pair<int, int>, double> still;
  for (std::size_t i = 0; i < pool.size(); ++i) {
    if (!Watched(*pool[i])) continue;
    for (std::size_t j = i + 1; j < pool.size(); ++j) {
      if (pool[j]->level != pool[i]->level || !Watched(*pool[j])) continue;
      if (!physics.IsTouching(*pool[i]->circleCollider, *pool[j]->circleCollider)) continue;
      const std::pair<int, int> key{static_cast<int>(i), static_cast<int>(j)};
      auto it = touchingSince_.find(key);
      const double since = it != touchingSince_.end() ? it->second : now;
      still[key] = since;
      const double lasted = now - since;
      longest_ = std::max(longest_, lasted);
      // With a limit of 0.1, a contact first seen at 2.00 is counted at 2.12, and not again at
      // 2.15.
      if (lasted > limit && !counted_[key]) {
        counted_[key] = true;
        ++pairsOverLimit_;
      }
    }
  }
  // A contact that ended starts over if the two meet again.
  for (auto it = counted_.begin(); it != counted_.end();) {
    it = still.count(it->first) ? std::next(it) : counted_.erase(it);
  }
  // Must follow the loop above, which still reads the map that is moved from here.
  touchingSince_ = std::move(still);
}

}  // namespace mergetide
