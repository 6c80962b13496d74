#include "gui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Mathf.h"
#include "gui/Canvas.h"

namespace mt {

bool CanvasScaler::Inputs::operator==(const Inputs& other) const {
  return mode == other.mode && reference == other.reference && match == other.match &&
         matchWidthOrHeight == other.matchWidthOrHeight && scaleFactor == other.scaleFactor &&
         screenWidth == other.screenWidth && screenHeight == other.screenHeight;
}

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  // The settings and screen of the last good answer give that answer again (a canvas asks
  // every frame). A NaN never compares equal, and a warned answer is not kept: both are
  // worked out, and warned about, afresh.
  const Inputs inputs{uiScaleMode, referenceResolution, screenMatchMode, matchWidthOrHeight, scaleFactor,
                      screenWidth, screenHeight};
  if (hasLast_ && last_ == inputs) return lastFactor_;
  bool warned = false;
  const float factor = WorkOutScaleFactor(screenWidth, screenHeight, warned);
  hasLast_ = !warned;
  last_ = inputs;
  lastFactor_ = factor;
  return factor;
}

float CanvasScaler::WorkOutScaleFactor(float screenWidth, float screenHeight, bool& warned) const {
  float factor = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screenWidth > 0 && screenHeight > 0)) {
      Log::Warning("Canvas scaler on '" + gameObject().name + "' needs a positive reference resolution and screen; " +
                   "scale 1 was used");
      warned = true;
      return 1;
    }
    float wide = screenWidth / referenceResolution.x;
    float tall = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        float logWidth = Mathf::Log2(wide);
        float logHeight = Mathf::Log2(tall);
        factor = Mathf::Exp2(logWidth + (logHeight - logWidth) * match);
        break;
      }
      case ScreenMatchMode::Expand: factor = std::min(wide, tall); break;
      case ScreenMatchMode::Shrink: factor = std::max(wide, tall); break;
    }
  }
  if (!(factor > 0) || !std::isfinite(factor)) {
    Log::Warning("Canvas scaler on '" + gameObject().name + "' gave no usable factor; scale 1 was used");
    warned = true;
    return 1;
  }
  return factor;
}

void CanvasScaler::OnEnable() {
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace mt
