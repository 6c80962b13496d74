#pragma once

#include "gui/PointerEventData.h"

namespace mt {

/// The pointer events the event system delivers.
enum class PointerEventType { PointerDown, PointerUp, PointerClick, Drag };

/// Implemented by components that take pointer events (buttons, sliders, triggers).
/// An event goes to the nearest object, from the hit element up its parents, that has
/// an enabled component handling that kind.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// True when this component takes events of that kind.
  virtual bool HandlesPointerEvent(PointerEventType type) const = 0;
  /// Receives one event.
  virtual void OnPointerEvent(PointerEventType type, const PointerEventData& data) = 0;
};

}  // namespace mt
