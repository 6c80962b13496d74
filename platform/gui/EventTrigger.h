#pragma once

#include <array>
#include <functional>

#include "core/Component.h"
#include "core/Event.h"
#include "gui/PointerHandler.h"

namespace mt {

/// Raises events for the pointer events that reach its object: one entry per kind
/// (pointer down, up, click, drag). Like a button it catches every pointer event below it.
class EventTrigger : public Component, public PointerHandler {
 public:
  /// The entry for one kind of event.
  Event<const PointerEventData&>& On(PointerEventType type);
  /// Adds a listener to the entry of that kind.
  ListenerHandle AddListener(PointerEventType type, std::function<void(const PointerEventData&)> call);

  /// Takes every kind.
  bool HandlesPointerEvent(PointerEventType) const override { return true; }
  /// Raises the entry of that kind.
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;

 private:
  std::array<Event<const PointerEventData&>, 4> entries_;
};

}  // namespace mt
