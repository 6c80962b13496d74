/*
 * Computes where the screen lies on a display and what part of it is safe.
 */
#include "input/PortraitScreen.h"

#include <algorithm>
#include <cmath>

namespace mt {

Rect PortraitScreen::Within(Vec2 display, float widestAspect) {
  // The negated test also catches NaN. With aspect 0.5, a 1920x1080 display goes past this to
  // width 540 at x 690.
  if (!(widestAspect > 0) || display.x <= 0 || display.y <= 0 || display.x <= display.y * widestAspect) {
    return {0, 0, display.x, display.y};
  }
  const float width = std::max(1.0f, std::floor(display.y * widestAspect));
  const float x = std::floor((display.x - width) / 2);
  return {x, 0, width, display.y};
}

Rect PortraitScreen::SafeAreaWithin(Rect safeOnDisplay, Rect screen) {
  const float left = std::clamp(safeOnDisplay.xMin(), screen.xMin(), screen.xMax());
  // Clamping from left keeps the width from going negative; an area wholly outside the screen
  // shrinks to zero.
  const float right = std::clamp(safeOnDisplay.xMax(), left, screen.xMax());
  const float bottom = std::clamp(safeOnDisplay.yMin(), screen.yMin(), screen.yMax());
  const float top = std::clamp(safeOnDisplay.yMax(), bottom, screen.yMax());
  return {left - screen.x, bottom - screen.y, right - left, top - bottom};
}

}  // namespace mt
