#pragma once

#include "core/Component.h"
#include "core/Event.h"
#include "core/Tracked.h"
#include "gui/PointerHandler.h"

namespace mt {

class GameObject;
class RectTransform;

/// A value between minValue and maxValue that the pointer drags. The value is always
/// clamped (and rounded when wholeNumbers is set); onValueChanged is raised on every
/// change and never when a set leaves the value as it was.
class Slider : public Component, public PointerHandler {
 public:
  /// Which way the value grows.
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  /// When false the pointer does not move the slider.
  bool interactable = true;
  /// Which way the value grows.
  Direction direction = Direction::LeftToRight;
  /// The fill bar, whose upper anchor follows the value (optional).
  WeakRef<GameObject> fillRect;
  /// The handle, whose anchors follow the value (optional).
  WeakRef<GameObject> handleRect;
  /// Raised with the new value on every change.
  Event<float> onValueChanged;

  /// The lowest value.
  float minValue() const { return minValue_; }
  /// Sets the lowest value; the value is clamped again (and notified if it moves).
  void SetMinValue(float value);
  /// The highest value.
  float maxValue() const { return maxValue_; }
  /// Sets the highest value; the value is clamped again (and notified if it moves).
  void SetMaxValue(float value);
  /// True when the value is rounded to whole numbers.
  bool wholeNumbers() const { return wholeNumbers_; }
  /// Switches rounding to whole numbers; the value is rounded again (and notified if it moves).
  void SetWholeNumbers(bool value);

  /// The current value.
  float value() const { return value_; }
  /// Sets the value (clamped, rounded); raises onValueChanged when it changed.
  void SetValue(float value);
  /// Sets the value (clamped, rounded) without raising onValueChanged.
  void SetValueWithoutNotify(float value);
  /// The value as a fraction 0..1 of the range (0 for an empty range).
  float normalizedValue() const;
  /// Sets the value from a fraction 0..1 of the range.
  void SetNormalizedValue(float fraction);

  /// Places the fill and handle for the current value.
  void OnEnable() override;
  /// Takes down, up and drags (no clicks).
  bool HandlesPointerEvent(PointerEventType type) const override;
  /// A press or drag sets the value from the pointer's place along the track.
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  void Set(float input, bool notify);
  float Clamp(float input) const;
  void UpdateVisuals();
  void UpdateFromPointer(Vec2 screen);
  RectTransform* DragArea() const;

  float minValue_ = 0;
  float maxValue_ = 1;
  float value_ = 0;
  bool wholeNumbers_ = false;
};

}  // namespace mt
