#include "gui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "gui/Canvas.h"

namespace mt {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight) const {
  float factor = scaleFactor;
  if (uiScaleMode == ScaleMode::ScaleWithScreenSize) {
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screenWidth > 0 && screenHeight > 0)) {
      Log::Warning("Canvas scaler on '" + gameObject().name + "' needs a positive reference resolution and screen; " +
                   "scale 1 was used");
      return 1;
    }
    float wide = screenWidth / referenceResolution.x;
    float tall = screenHeight / referenceResolution.y;
    switch (screenMatchMode) {
      case ScreenMatchMode::MatchWidthOrHeight: {
        float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
        float logWidth = std::log2(wide);
        float logHeight = std::log2(tall);
        factor = std::exp2(logWidth + (logHeight - logWidth) * match);
        break;
      }
      case ScreenMatchMode::Expand: factor = std::min(wide, tall); break;
      case ScreenMatchMode::Shrink: factor = std::max(wide, tall); break;
    }
  }
  if (!(factor > 0) || !std::isfinite(factor)) {
    Log::Warning("Canvas scaler on '" + gameObject().name + "' gave no usable factor; scale 1 was used");
    return 1;
  }
  return factor;
}

void CanvasScaler::OnEnable() {
  if (Canvas* canvas = GetComponent<Canvas>()) canvas->Refresh();
}

}  // namespace mt
