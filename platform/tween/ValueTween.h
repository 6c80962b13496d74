#pragma once

#include "tween/Tween.h"

namespace mt {

/// A handle to a tween of one value of type T (float, Vec2 or Vec3), with the fluent
/// setters returning the typed handle so that From stays reachable in a chain.
template <class T>
class ValueTween : public Tween {
 public:
  using Tween::Tween;

  /// Starts from `value` instead of the current value; the value is applied at once
  /// and again when the tween starts. Ignored (with a warning) once the tween runs.
  ValueTween& From(T value);
  /// The value the tween ends at (a default value when the tween is gone).
  T endValue() const;

  /// As Tween::SetEase, keeping the typed handle.
  ValueTween& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  /// As Tween::SetDelay, keeping the typed handle.
  ValueTween& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  /// As Tween::OnComplete, keeping the typed handle.
  ValueTween& OnComplete(std::function<void()> call) { Tween::OnComplete(std::move(call)); return *this; }
  /// As Tween::SetLink, keeping the typed handle.
  ValueTween& SetLink(const Tracked& owner) { Tween::SetLink(owner); return *this; }
  /// As Tween::SetIgnoreTimeScale, keeping the typed handle.
  ValueTween& SetIgnoreTimeScale(bool ignore = true) { Tween::SetIgnoreTimeScale(ignore); return *this; }
};

struct Vec2;
struct Vec3;
extern template class ValueTween<float>;
extern template class ValueTween<Vec2>;
extern template class ValueTween<Vec3>;

}  // namespace mt
