#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "input/InputSource.h"

namespace mt {

/// Input set by code: tests and the autoplay bot place the pointer, hold it, press
/// buttons. What is set is reported from the next frame on.
class ScriptedInput : public InputSource {
 public:
  /// Reports what was set; presses are reported once.
  void Read(InputFrame& frame) override;

  /// Moves the pointer and sets whether it is held.
  void SetPointer(Vec2 position, bool held);
  /// Moves the pointer.
  void SetPointerPosition(Vec2 position);
  /// Holds or lets go of the pointer.
  void SetPointerHeld(bool held);
  /// Presses and releases a named button: it went down in the next frame only.
  void PressButton(std::string_view name);
  /// Types text (UTF-8, '\b' for Backspace, '\n' for Enter): it arrives in the next frame.
  void TypeText(std::string_view text);
  /// Holds a named button down or lets it go.
  void SetButtonHeld(std::string_view name, bool held);
  /// Sets the screen size in pixels (and the safe area to the full screen).
  void SetScreenSize(int width, int height);
  /// Sets the safe area in pixels.
  void SetSafeArea(Rect area);
  /// Sets the size of the display the screen is shown on (set after the screen size, which
  /// resets it to the screen's own).
  void SetDisplaySize(int width, int height);

 private:
  Vec2 pointerPosition_;
  bool pointerHeld_ = false;
  std::set<std::string, std::less<>> held_;
  std::vector<std::string> pressed_;
  std::string typed_;
  int screenWidth_ = 540;
  int screenHeight_ = 1200;
  Rect safeArea_{0, 0, 540, 1200};
  int displayWidth_ = 540;
  int displayHeight_ = 1200;
};

}  // namespace mt
