/*
 * LateUpdate passes the manager's lastDongle to LandingHeight, which finds the resting height of
 * its centre, then fits the line and ghost to the result. Both are hidden once the game is over or
 * while there is no active piece with a positive scale.
 */
#include "play/AimGuide.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "physics/Rigidbody2D.h"
#include "play/Dongle.h"
#include "play/GameManager.h"
#include "render/SpriteRenderer.h"

namespace mergetide {

float AimGuide::LandingHeight(float x, float from, float size, const Dongle* falling) const {
  const float r = size / 2;
  float landing = floorTop + r;
  if (!manager) return landing;
  for (const Dongle* piece : manager->donglePool) {
    if (piece == falling || !piece->gameObject().activeInHierarchy()) continue;
    if (!piece->rigid || !piece->rigid->simulated()) continue;
    const mt::Vec3 at = piece->transform().position();
    // Circles touch when their centres are reach apart: with reach 1 and dx 0.6, the falling
    // centre stops 0.8 above the other.
    const float reach = r + piece->transform().localScale.x / 2;
    const float dx = std::abs(at.x - x);
    if (dx >= reach) continue;
    // The height at which the two circles just touch, if that is below the start.
    const float touch = at.y + std::sqrt(reach * reach - dx * dx);
    // The highest contact is met first, so it wins; one above the start is not on the way down.
    if (touch <= from) landing = std::max(landing, touch);
  }
  return landing;
}

void AimGuide::LateUpdate() {
  Dongle* piece = manager && !manager->isGameOver ? manager->lastDongle : nullptr;
  const bool aiming = piece && piece->gameObject().activeInHierarchy() && piece->transform().localScale.x > 0;
  if (!aiming) {
    if (line) line->SetEnabled(false);
    if (ghost) ghost->SetEnabled(false);
    return;
  }
  const mt::Vec3 at = piece->transform().position();
  const float size = piece->transform().localScale.x;
  const float landing = LandingHeight(at.x, at.y, size, piece);
  const float top = at.y - size / 2;
  // The line ends at the ghost's upper edge: size 2 falling from 5 to -6 gives top 4, bottom -5,
  // length 9.
  const float bottom = landing + size / 2;
  if (line) {
    const float length = top - bottom;
    line->SetEnabled(length > 0.05f);
    line->transform().SetPosition({at.x, top, 0});
    line->transform().localScale = {1, std::max(length, 0.0f), 1};
  }
  if (ghost) {
    ghost->SetEnabled(landing < at.y - 0.05f);
    ghost->transform().SetPosition({at.x, landing, 0});
    ghost->transform().localScale = {size, size, 1};
  }
}

}  // namespace mergetide
