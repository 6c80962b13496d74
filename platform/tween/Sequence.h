#pragma once

#include <functional>

#include "tween/Tween.h"

namespace mt {

/// A handle to a timeline of tweens. Items are placed one after the other (Append) or
/// alongside the previous one (Join); the sequence completes once, after its last item.
/// Only tweens that have not run yet can be added, and only before the sequence runs.
class Sequence : public Tween {
 public:
  using Tween::Tween;

  /// Places `tween` after everything added so far; the sequence now drives it.
  Sequence& Append(const Tween& tween);
  /// Places `tween` at the start of the item appended last, so both run together.
  Sequence& Join(const Tween& tween);
  /// Places `tween` at `seconds` from the sequence's start.
  Sequence& Insert(float seconds, const Tween& tween);
  /// Adds a pause of `seconds` at the end.
  Sequence& AppendInterval(float seconds);
  /// Calls `call` when the timeline reaches the current end.
  Sequence& AppendCallback(std::function<void()> call);
  /// Length of the timeline so far in seconds, without the delay (0 when gone).
  float duration() const;

  /// As Tween::SetEase, keeping the typed handle.
  Sequence& SetEase(Ease ease) { Tween::SetEase(ease); return *this; }
  /// As Tween::SetDelay, keeping the typed handle.
  Sequence& SetDelay(float seconds) { Tween::SetDelay(seconds); return *this; }
  /// As Tween::OnComplete, keeping the typed handle.
  Sequence& OnComplete(std::function<void()> call) { Tween::OnComplete(std::move(call)); return *this; }
  /// As Tween::SetLink, keeping the typed handle.
  Sequence& SetLink(const Tracked& owner) { Tween::SetLink(owner); return *this; }
  /// As Tween::SetIgnoreTimeScale, keeping the typed handle.
  Sequence& SetIgnoreTimeScale(bool ignore = true) { Tween::SetIgnoreTimeScale(ignore); return *this; }

 private:
  enum class Place { AtEnd, WithLast, At };
  Sequence& Add(const Tween& tween, Place place, double at);
};

}  // namespace mt
