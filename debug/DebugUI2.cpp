/*
 * Gives a developer two manual controls, one flipping a square's visibility and one resizing two
 * rectangles.
 */
#include "debug/DebugUI2.h"

#include "core/GameObject.h"
#include "debug/ParseInt32.h"
#include "gui/InputField.h"
#include "gui/RectTransform.h"

namespace mergetide {

void DebugUI2::DebugSquareOnOff() {
  if (DebugSquare) DebugSquare->SetActive(!DebugSquare->activeSelf());
}

void DebugUI2::SetAdHeight() {
  if (!inputField) return;
  auto height = ParseInt32(inputField->text());
  if (!height) return;
  // Either rectangle may be unset; the other is still resized.
  for (mt::RectTransform* rect : {AD_objRT, AD_BackgroundRT}) {
    if (rect) rect->SetSizeDelta({rect->sizeDelta().x, static_cast<float>(*height)});
  }
}

}  // namespace mergetide
