/*
 * Collects state set by code and hands it over on Read. Pointer, held buttons and sizes persist
 * between reads, while presses and typed text queue up and are emptied by the read that delivers
 * them.
 */
#include "input/ScriptedInput.h"

#include "core/Log.h"

namespace mt {

void ScriptedInput::Read(InputFrame& frame) {
  frame.pointerHeld = pointerHeld_;
  frame.pointerPosition = pointerPosition_;
  frame.buttonsHeld.assign(held_.begin(), held_.end());
  frame.buttonsPressed = std::move(pressed_);
  // A moved-from container has no guaranteed content, so it is cleared explicitly.
  pressed_.clear();
  frame.textTyped = std::move(typed_);
  typed_.clear();
  frame.screenWidth = screenWidth_;
  frame.screenHeight = screenHeight_;
  frame.safeArea = safeArea_;
  frame.displayWidth = displayWidth_;
  frame.displayHeight = displayHeight_;
}

void ScriptedInput::SetPointer(Vec2 position, bool held) {
  pointerPosition_ = position;
  pointerHeld_ = held;
}

void ScriptedInput::SetPointerPosition(Vec2 position) { pointerPosition_ = position; }

void ScriptedInput::SetPointerHeld(bool held) { pointerHeld_ = held; }

// The name never enters held_, so the button reads as pressed but not as held.
void ScriptedInput::PressButton(std::string_view name) { pressed_.emplace_back(name); }

void ScriptedInput::TypeText(std::string_view text) { typed_ += text; }

void ScriptedInput::SetButtonHeld(std::string_view name, bool held) {
  if (held) {
    // Only a name newly added counts as a press, so repeating the call while it is held adds none.
    // Letting go before the next Read leaves the press queued.
    if (held_.emplace(name).second) pressed_.emplace_back(name);
  } else if (auto it = held_.find(name); it != held_.end()) {
    held_.erase(it);
  }
}

void ScriptedInput::SetScreenSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("A screen size must be positive; " + std::to_string(width) + "x" + std::to_string(height) +
                 " was ignored");
    return;
  }
  screenWidth_ = width;
  screenHeight_ = height;
  // Safe area and display follow the new size, so custom values for either must be set after this
  // call.
  safeArea_ = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
  displayWidth_ = width;
  displayHeight_ = height;
}

void ScriptedInput::SetSafeArea(Rect area) { safeArea_ = area; }

void ScriptedInput::SetDisplaySize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("A display size must be positive; " + std::to_string(width) + "x" + std::to_string(height) +
                 " was ignored");
    return;
  }
  displayWidth_ = width;
  displayHeight_ = height;
}

}  // namespace mt
