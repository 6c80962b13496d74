#pragma once

#include "core/Component.h"
#include "core/Event.h"
#include "gui/PointerHandler.h"

namespace mt {

/// A clickable UI element: a press and release on it raises onClick while interactable.
/// It takes the pointer events of the graphics on its object and below.
class Button : public Component, public PointerHandler {
 public:
  /// When false the button takes presses but does nothing.
  bool interactable = true;
  /// Raised on each click.
  Event<> onClick;
  /// Raised after onClick on every click of any button (the game sounds its taps here).
  static Event<Button&>& anyClicked();

  /// True between a press on the button and its release.
  bool isPressed() const { return pressed_; }

  /// Takes down, up and click.
  bool HandlesPointerEvent(PointerEventType type) const override;
  /// Tracks the press; a click raises onClick when interactable.
  void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
  /// Forgets a press under way.
  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace mt
