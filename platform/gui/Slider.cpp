/*
 * Keeps a number within a range and shows it through the anchors of a fill and a handle. Value
 * changes from code and from the pointer all pass through Set, which clamps, stores, moves the
 * visuals and then raises the event. Pointer positions first become a fraction of the track, the
 * inverse of what UpdateVisuals does with the value.
 */
#include "gui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "gui/RectTransform.h"

namespace mt {
namespace {

RectTransform* RectOf(const WeakRef<GameObject>& object) {
  return object ? dynamic_cast<RectTransform*>(&object->transform()) : nullptr;
}

}  // namespace

void Slider::SetMinValue(float value) {
  if (value == minValue_) return;
  minValue_ = value;
  Set(value_, true);
  // Set returns early when the value stays, yet its fraction may have moved: 5 in 0..10 is 0.5,
  // but in 0..20 it is 0.25. Hence the second refresh.
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (value == maxValue_) return;
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
  if (value == wholeNumbers_) return;
  wholeNumbers_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetValue(float value) { Set(value, true); }

void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

float Slider::normalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue_ == minValue_) return 0;
  return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float fraction) {
  float t = std::clamp(fraction, 0.0f, 1.0f);
  SetValue(minValue_ + (maxValue_ - minValue_) * t);
}

float Slider::Clamp(float input) const {
  // The limits may be given in reverse, and std::clamp requires the low one first.
  float low = std::min(minValue_, maxValue_);
  float high = std::max(minValue_, maxValue_);
  float clamped = std::clamp(input, low, high);
  // Halves round to even, as the rest of the UI expects.
  return wholeNumbers_ ? std::nearbyint(clamped) : clamped;
}

void Slider::Set(float input, bool notify) {
  // NaN passes through std::clamp and never equals the stored value, so it must be stopped before
  // it is stored.
  if (std::isnan(input)) {
    Log::Warning("Slider on '" + gameObject().name + "' was given a value that is not a number; it kept " +
                 std::to_string(value_));
    return;
  }
  float next = Clamp(input);
  if (next == value_) return;
  value_ = next;
  // The visuals move before the event, so listeners find the fill and handle already in place.
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float n = normalizedValue();
  auto along = [vertical](Vec2& v) -> float& { return vertical ? v.y : v.x; };

  if (RectTransform* fill = RectOf(fillRect)) {
    Vec2 low{0, 0};
    Vec2 high{1, 1};
    if (reversed) {
      // A reversed bar stays fixed at its far end and grows back from there: n = 0.3 spans 0.7 to
      // 1.
      along(low) = 1 - n;
    } else {
      along(high) = n;
    }
    fill->SetAnchors(low, high);
  }
  if (RectTransform* handle = RectOf(handleRect)) {
    Vec2 low{0, 0};
    Vec2 high{1, 1};
    // Equal anchors along the axis make the handle a point that travels, while across it the
    // handle still spans the track.
    along(low) = along(high) = reversed ? 1 - n : n;
    handle->SetAnchors(low, high);
  }
}

void Slider::OnEnable() { UpdateVisuals(); }

bool Slider::HandlesPointerEvent(PointerEventType type) const { return type != PointerEventType::PointerClick; }

void Slider::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
  if (!interactable || !isActiveAndEnabled()) return;
  // PointerUp is accepted but changes nothing, so the value stays where the last press or drag
  // left it.
  if (type == PointerEventType::PointerDown || type == PointerEventType::Drag) UpdateFromPointer(data.position);
}

RectTransform* Slider::DragArea() const {
  // The handle (or fill) moves inside its parent, so that parent is the track.
  if (RectTransform* handle = RectOf(handleRect); handle && handle->parentRect()) return handle->parentRect();
  if (RectTransform* fill = RectOf(fillRect); fill && fill->parentRect()) return fill->parentRect();
  return dynamic_cast<RectTransform*>(&transform());
}

void Slider::UpdateFromPointer(Vec2 screen) {
  RectTransform* area = DragArea();
  if (!area) return;
  Rect r = area->rect();
  Vec2 local = area->WorldToLocal(screen);
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float extent = vertical ? r.height : r.width;
  if (extent == 0) return;
  // Local points are measured from the pivot, so the rectangle's edge is subtracted first. On a
  // track 200 wide with pivot 0.5, local x 50 gives (50 + 100) / 200 = 0.75, or 0.25 when
  // reversed.
  float n = std::clamp(((vertical ? local.y - r.y : local.x - r.x)) / extent, 0.0f, 1.0f);
  SetNormalizedValue(reversed ? 1 - n : n);
}

}  // namespace mt
