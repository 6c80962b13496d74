/*
 * Turns pointer events into a pressed flag and click callbacks, the button's own first and then
 * the shared one.
 */
#include "gui/Button.h"

namespace mt {

Event<Button&>& Button::anyClicked() {
  static Event<Button&> clicked;
  return clicked;
}

bool Button::HandlesPointerEvent(PointerEventType type) const { return type != PointerEventType::Drag; }

void Button::OnPointerEvent(PointerEventType type, const PointerEventData&) {
  switch (type) {
    case PointerEventType::PointerDown: pressed_ = interactable; break;
    case PointerEventType::PointerUp: pressed_ = false; break;
    case PointerEventType::PointerClick:
      // Read again at click time, so switching interactable off after the press stops the click.
      if (interactable && isActiveAndEnabled()) {
        onClick.Invoke();
        anyClicked().Invoke(*this);
      }
      break;
    case PointerEventType::Drag: break;
  }
}

}  // namespace mt
