#pragma once

#include "core/Rect.h"
#include "core/Vec2.h"

namespace mt {

/// The page the browser game runs in (web build only): its animation frames, its canvas's
/// size and the part of it free of notches and bars.
class WebPage {
 public:
  /// Gives the browser back its thread until the page's next animation frame; the page's
  /// own per-frame work (its trace list) runs first.
  static void WaitForAnimationFrame();
  /// The canvas's size in CSS pixels (the window's points), as the page's style makes it.
  static void CanvasPoints(int& width, int& height);
  /// The safe area in pixels of a canvas drawn at `pixels`, origin bottom-left: the canvas
  /// less the page's CSS safe-area insets.
  static Rect SafeArea(Vec2 pixels);
};

}  // namespace mt
