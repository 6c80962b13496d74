#pragma once

#include <functional>

#include "core/Vec2.h"
#include "core/Vec3.h"
#include "tween/Sequence.h"
#include "tween/ValueTween.h"

namespace mt {

class Tracked;
class Transform;
class RectTransform;

/// Makes tweens. Each tween starts on the next frame's tween pass and runs on game
/// time; the ones made on a transform are bound to its object and die with it.
/// Example: Tweens::Scale(t, Vec3::One(), 0.4f).From(Vec3::Zero()).SetEase(Ease::InOutQuart);
class Tweens {
 public:
  /// Tweens the local scale of `target` to `to` over `duration` seconds.
  static ValueTween<Vec3> Scale(Transform& target, Vec3 to, float duration);
  /// Tweens the local position of `target` to `to`.
  static ValueTween<Vec3> LocalPosition(Transform& target, Vec3 to, float duration);
  /// Tweens the size delta of a UI rectangle to `to`.
  static ValueTween<Vec2> Size(RectTransform& target, Vec2 to, float duration);
  /// Tweens the anchored position of a UI rectangle to `to`.
  static ValueTween<Vec2> AnchoredPosition(RectTransform& target, Vec2 to, float duration);
  /// Tweens any float through a getter and a setter (bind it with SetLink when it has an owner).
  static ValueTween<float> Float(std::function<float()> getter, std::function<void(float)> setter, float to,
                                 float duration);
  /// Tweens any Vec2 through a getter and a setter.
  static ValueTween<Vec2> Vector2(std::function<Vec2()> getter, std::function<void(Vec2)> setter, Vec2 to,
                                  float duration);
  /// Tweens any Vec3 through a getter and a setter.
  static ValueTween<Vec3> Vector3(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                                  float duration);
  /// Makes an empty sequence to Append / Join tweens to.
  static Sequence NewSequence();
  /// Kills the tweens bound to `owner`; returns how many.
  static int Kill(const Tracked& owner, bool complete = false);
};

}  // namespace mt
