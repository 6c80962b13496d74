#include "gui/EventTrigger.h"

namespace mt {

Event<const PointerEventData&>& EventTrigger::On(PointerEventType type) {
  return entries_[static_cast<std::size_t>(type)];
}

ListenerHandle EventTrigger::AddListener(PointerEventType type, std::function<void(const PointerEventData&)> call) {
  return On(type).AddListener(std::move(call));
}

void EventTrigger::OnPointerEvent(PointerEventType type, const PointerEventData& data) { On(type).Invoke(data); }

}  // namespace mt
