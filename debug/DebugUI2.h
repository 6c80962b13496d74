#pragma once

#include "core/Component.h"

namespace mt {
class GameObject;
class InputField;
class RectTransform;
}  // namespace mt

namespace mergetide {

/// A second developer panel: toggles a debug square and sets the advert area's height by hand.
class DebugUI2 : public mt::Component {
 public:
  mt::GameObject* DebugSquare = nullptr;        ///< the debug square (editor)
  mt::InputField* inputField = nullptr;         ///< the number entry (editor)
  mt::RectTransform* AD_objRT = nullptr;        ///< the advert area (editor)
  mt::RectTransform* AD_BackgroundRT = nullptr; ///< the advert area's background (editor)

  /// Shows or hides the debug square.
  void DebugSquareOnOff();
  /// Makes both advert rectangles as high as the entered integer (widths kept).
  void SetAdHeight();
};

}  // namespace mergetide
