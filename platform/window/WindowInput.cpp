/*
 * Copies the window's state as of its last PollEvents into the game's frame, but takes presses and
 * typed text out of the window, so a second Read won't repeat them.
 */
#include "window/WindowInput.h"

#include "window/Window.h"

namespace mt {

void WindowInput::Read(InputFrame& frame) {
  const InputFrame& now = window_.state();
  frame.pointerHeld = now.pointerHeld;
  frame.pointerPosition = now.pointerPosition;
  frame.buttonsHeld = now.buttonsHeld;
  frame.buttonsPressed = window_.TakePresses();
  frame.textTyped = window_.TakeTypedText();
  frame.screenWidth = now.screenWidth;
  frame.screenHeight = now.screenHeight;
  frame.safeArea = now.safeArea;
  frame.displayWidth = now.displayWidth;
  frame.displayHeight = now.displayHeight;
}

}  // namespace mt
