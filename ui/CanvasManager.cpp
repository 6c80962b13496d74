/*
 * Finds the scene's canvas and safe-area panel by name, turns pixel sizes into panel anchors and a
 * device class, and measures the canvas a frame later. Until then canvasHeight is 0, which
 * CameraPositionAdjustment waits on. SetCanvas repeats only the lookup and the panel fit, so the
 * class and canvas size stay as Start left them.
 */
#include "ui/CanvasManager.h"

#include <cmath>

#include "core/Application.h"
#include "core/GameObject.h"
#include "gui/RectTransform.h"
#include "input/Input.h"

namespace mergetide {
void CanvasManager::Awake() { Claim(this); }

void CanvasManager::OnDestroy() { Release(this); }

void CanvasManager::Start() {
  StartRoutine(MeasureCanvas());
  FindCanvasObjects();
  ApplySafeArea();
  CheckDeviceType();
}

void CanvasManager::SetCanvas() {
  FindCanvasObjects();
  ApplySafeArea();
}

void CanvasManager::FindCanvasObjects() {
  canvasRect = mt::RectTransform::Of(mt::GameObject::Find("Canvas"));
  SafeArea = mt::RectTransform::Of(mt::GameObject::Find("SafeArea"));
}

void CanvasManager::ApplySafeArea() {
  if (!SafeArea) return;
  const mt::Input& input = mt::Application::Current().Get<mt::Input>();
  auto w = static_cast<float>(input.screenWidth());
  auto h = static_cast<float>(input.screenHeight());
  // Both sizes are divisors below; without them the panel keeps its present anchors.
  if (w <= 0 || h <= 0) return;
  mt::Rect safe = input.safeArea();
  SafeArea->SetAnchors({safe.x / w, safe.y / h}, {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

DeviceType CanvasManager::Classify(float width, float height, float& ratio) {
  // 1080 by 2400 gives 600 - 360 = 240, a phone; 1080 by 1920 gives 120, a smallPhone; 1536 by
  // 2048 gives 0, a tablet.
  ratio = std::abs(height * 0.25f + width / -3.0f);
  if (ratio > 160) return DeviceType::phone;
  if (ratio >= 70) return DeviceType::smallPhone;
  return DeviceType::tablet;
}

void CanvasManager::CheckDeviceType() {
  const mt::Input& input = mt::Application::Current().Get<mt::Input>();
  deviceType = Classify(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()),
                        ratioDifference);
}

mt::Routine CanvasManager::MeasureCanvas() {
  // One frame, so that the canvas has laid itself out for the screen.
  co_await mt::NextFrame{};
  if (canvasRect) {
    mt::Rect size = canvasRect->rect();
    canvasWidth = size.width;
    canvasHeight = size.height;
  }
}

}  // namespace mergetide
