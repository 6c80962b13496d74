#pragma once

#include <optional>
#include <string>

#include "core/Rect.h"

namespace mt {

/// How the game's window is opened.
struct WindowOptions {
  /// Width of the screen in pixels (the window is this many points wide).
  int width = 540;
  /// Height of the screen in pixels.
  int height = 1200;
  /// Covers the whole display instead (the screen size is then the display's).
  bool fullscreen = false;
  /// Waits for the display's refresh when presenting.
  bool vsync = true;
  /// The window's title.
  std::string title = "Mergetide";
  /// The safe area in pixels of width x height (none: the whole screen).
  std::optional<Rect> safeArea;
};

}  // namespace mt
