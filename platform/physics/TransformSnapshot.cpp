#include "physics/TransformSnapshot.h"

#include <bit>
#include <cstdint>

#include "core/GameObject.h"

namespace mt {
namespace {

std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Zero when the two hold the same values, to the bit.
std::uint32_t Differs(const Transform& t, Vec3 position, float rotation, Vec3 scale) {
  return (Bits(t.localPosition.x) ^ Bits(position.x)) | (Bits(t.localPosition.y) ^ Bits(position.y)) |
         (Bits(t.localPosition.z) ^ Bits(position.z)) | (Bits(t.localRotation) ^ Bits(rotation)) |
         (Bits(t.localScale.x) ^ Bits(scale.x)) | (Bits(t.localScale.y) ^ Bits(scale.y)) |
         (Bits(t.localScale.z) ^ Bits(scale.z));
}

}  // namespace

bool TransformSnapshot::Matches(const GameObject& object) const {
  const GameObject* o = &object;
  for (int i = 0; i < depth_; ++i, o = o->parent()) {
    const Link& link = links_[static_cast<std::size_t>(i)];
    if (o != link.object || &o->transform() != link.transform ||
        Differs(*link.transform, link.position, link.rotation, link.scale) != 0) {
      return false;
    }
  }
  // The whole chain, up to the root: nothing above it was added.
  return depth_ > 0 && o == nullptr;
}

void TransformSnapshot::Take(const GameObject& object) {
  depth_ = 0;
  int depth = 0;
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (depth == kDepth) return;  // too deep to hold: never matches
    const Transform& t = o->transform();
    links_[static_cast<std::size_t>(depth++)] = {o, &t, t.localPosition, t.localRotation, t.localScale};
  }
  depth_ = depth;
}

}  // namespace mt
