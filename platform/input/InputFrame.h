#pragma once

#include <string>
#include <vector>

#include "core/Rect.h"
#include "core/Vec2.h"

namespace mt {

/// What an input source reports for one frame. Positions are screen pixels with the
/// origin at the bottom-left corner, y up; mouse and touch both drive the one pointer.
struct InputFrame {
  /// True while the primary button is held or a finger touches.
  bool pointerHeld = false;
  /// Where the pointer (or the first finger) is.
  Vec2 pointerPosition;
  /// Names of the buttons held now ("Cancel" is the back button / Escape).
  std::vector<std::string> buttonsHeld;
  /// Names of the buttons pressed since the last frame, even if already released again.
  std::vector<std::string> buttonsPressed;
  /// Text typed since the last frame (UTF-8), in the order typed, with '\b' for each
  /// Backspace and '\n' for each Enter.
  std::string textTyped;
  /// Screen width in pixels.
  int screenWidth = 540;
  /// Screen height in pixels.
  int screenHeight = 1200;
  /// Width in pixels of the display (window) the screen is shown on, centred and of its full
  /// height; equal to the screen's width unless a landscape window holds a portrait screen.
  int displayWidth = 540;
  /// Height in pixels of the display the screen is shown on.
  int displayHeight = 1200;
  /// The part of the screen free of notches and system bars, in pixels.
  Rect safeArea{0, 0, 540, 1200};
};

}  // namespace mt
