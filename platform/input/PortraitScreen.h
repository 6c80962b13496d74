#pragma once

#include "core/Rect.h"
#include "core/Vec2.h"

namespace mt {

/// Where a portrait game screen sits on a display: a display at most `widestAspect` wide
/// (width over height) is the screen itself; a wider one (a landscape window) holds a
/// screen of its full height and `widestAspect` of that in width, centred, whole pixels.
class PortraitScreen {
 public:
  /// The screen's place on a display of `display` pixels (origin bottom-left).
  static Rect Within(Vec2 display, float widestAspect);
  /// A safe area given in display pixels, clipped to `screen` and moved into its pixels.
  static Rect SafeAreaWithin(Rect safeOnDisplay, Rect screen);
};

}  // namespace mt
