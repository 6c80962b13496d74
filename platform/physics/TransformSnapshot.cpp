#include "physics/TransformSnapshot.h"

#include <bit>
#include <cstdint>

#include "core/Transform.h"

namespace mt {
namespace {

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

}  // namespace

bool TransformSnapshot::Matches(const Transform& transform) const {
  const Transform* t = &transform;
  for (int i = 0; i < depth_; ++i, t = t->parent()) {
    const Link& link = links_[static_cast<std::size_t>(i)];
    if (t != link.transform || !SameBits(t->localPosition, link.position) || !SameBits(t->localRotation, link.rotation) ||
        !SameBits(t->localScale, link.scale)) {
      return false;
    }
  }
  // The whole chain, up to the root: nothing above it was added.
  return depth_ > 0 && t == nullptr;
}

void TransformSnapshot::Take(const Transform& transform) {
  depth_ = 0;
  int depth = 0;
  for (const Transform* t = &transform; t; t = t->parent()) {
    if (depth == kDepth) return;  // too deep to hold: never matches
    links_[static_cast<std::size_t>(depth++)] = {t, t->localPosition, t->localRotation, t->localScale};
  }
  depth_ = depth;
}

}  // namespace mt
