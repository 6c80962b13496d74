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
  /// A window wider than this (width over height) shows the game's screen as a centred
  /// portrait area of its full height and this much of it in width; 0 fills the window.
  float widestAspect = 0;
};

}  // namespace mt
