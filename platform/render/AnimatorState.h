#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "render/AnimatorCondition.h"

namespace mt {

class GameObject;

/// One key of a state's scale animation: at `time` seconds after entry, the entry scale x `factor`.
struct AnimatorScaleKey {
  float time = 0;
  float factor = 1;
};

/// A look of an animated object, entered when all its conditions hold. On entry, at once:
/// `onEnter` runs (set a sprite, a colour...) and `scale` becomes the local scale. From the
/// next frame on, `scaleKeys` animate the scale as factors of the entry scale (a pop: 0.8,
/// 1.1, 1), linearly between keys on game time; after the last key the scale is left alone.
struct AnimatorState {
  std::string name;
  std::vector<AnimatorCondition> conditions;
  std::optional<Vec3> scale;
  std::vector<AnimatorScaleKey> scaleKeys;
  std::function<void(GameObject&)> onEnter;
};

}  // namespace mt
