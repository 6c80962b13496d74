#pragma once

#include "input/InputSource.h"

namespace mt {

class Window;

/// Feeds the game's input from a window's mouse, touch and keys.
class WindowInput : public InputSource {
 public:
  /// Reads `window`, which must outlive this source.
  explicit WindowInput(Window& window) : window_(window) {}
  /// Reports the window's pointer, the buttons held and pressed, and the screen size.
  void Read(InputFrame& frame) override;

 private:
  Window& window_;
};

}  // namespace mt
