#pragma once

// Private to platform/physics.

#include <array>

#include "core/Vec3.h"

namespace mt {

class GameObject;
class Transform;

/// The local values an object's world place, rotation and scale are worked out from (its
/// own and its parents', up the chain), as seen at one moment: while every one of them is
/// still the same, to the bit, the world values are the same too, and need not be worked
/// out again. A chain deeper than it holds is never taken (Matches stays false).
class TransformSnapshot {
 public:
  /// True when the object and its parents, and their transforms, are the ones taken and
  /// hold the same values.
  bool Matches(const GameObject& object) const;
  /// Takes the object's chain as it stands now.
  void Take(const GameObject& object);
  /// Forgets what was taken: Matches is false until the next Take.
  void Clear() { depth_ = 0; }

 private:
  struct Link {
    const GameObject* object = nullptr;
    const Transform* transform = nullptr;
    Vec3 position;
    float rotation = 0;
    Vec3 scale;
  };
  static constexpr int kDepth = 4;
  std::array<Link, kDepth> links_{};
  int depth_ = 0;  // links taken; 0: nothing
};

}  // namespace mt
