/*
 * Reaches the page through small JavaScript functions: one suspends the game until the next
 * animation frame, the others read the canvas box and the insets in CSS pixels, which SafeArea
 * scales to drawn pixels.
 */
#include "web/WebPage.h"

#include <emscripten.h>

#include <algorithm>

namespace mt {
namespace {

// The page's work between frames (Module.mergetideAfterFrame), then the next animation frame.
EM_ASYNC_JS(void, WaitForPageFrame, (), {
  if (Module.mergetideAfterFrame) Module.mergetideAfterFrame();
  await new Promise((resolve) => requestAnimationFrame(resolve));
});

// Gives 0 only without a canvas; an existing one measures at least 1.
EM_JS(int, CanvasCssSide, (int height), {
  const canvas = Module.canvas;
  if (!canvas) return 0;
  const box = canvas.getBoundingClientRect();
  return Math.max(1, Math.round(height ? box.height : box.width));
});

// One CSS safe-area inset in CSS pixels: 0 top, 1 right, 2 bottom, 3 left.
EM_JS(double, SafeInset, (int side), {
  const insets = Module.mergetideSafeInsets ? Module.mergetideSafeInsets() : [0, 0, 0, 0];
  return Number(insets[side]) || 0;
});

}  // namespace

void WebPage::WaitForAnimationFrame() { WaitForPageFrame(); }

void WebPage::CanvasPoints(int& width, int& height) {
  // Without a canvas the caller's values stay as they were.
  if (const int w = CanvasCssSide(0); w > 0) width = w;
  if (const int h = CanvasCssSide(1); h > 0) height = h;
}

Rect WebPage::SafeArea(Vec2 pixels) {
  int width = 0, height = 0;
  CanvasPoints(width, height);
  // The width ratio serves both axes: 1600 pixels over 800 CSS pixels give 2, so an inset of 20
  // becomes 40.
  const float scale = width > 0 ? pixels.x / static_cast<float>(width) : 1.0f;
  const float top = static_cast<float>(SafeInset(0)) * scale, right = static_cast<float>(SafeInset(1)) * scale;
  const float bottom = static_cast<float>(SafeInset(2)) * scale, left = static_cast<float>(SafeInset(3)) * scale;
  const float w = std::max(1.0f, pixels.x - left - right), h = std::max(1.0f, pixels.y - top - bottom);
  return {left, bottom, w, h};
}

}  // namespace mt
