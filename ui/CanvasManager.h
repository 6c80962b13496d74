#pragma once

#include "core/Component.h"
#include "core/SingleInstance.h"
#include "ui/DeviceType.h"

namespace mt {
class RectTransform;
}

namespace mergetide {

/// The authority on screen shape: sorts the device into a class, measures the UI canvas
/// once, and keeps each scene's "SafeArea" panel inside the part of the screen free of
/// notches and system bars. A single instance that survives scene changes.
class CanvasManager : public mt::Component, public mt::SingleInstance<CanvasManager> {
 public:
  /// The current scene's safe-area panel (the object named "SafeArea").
  mt::RectTransform* SafeArea = nullptr;
  /// The UI canvas's height in canvas units, measured once (0 until then).
  float canvasHeight = 0;
  /// The UI canvas's width in canvas units, measured once (0 until then).
  float canvasWidth = 0;
  /// The device class.
  DeviceType deviceType = DeviceType::phone;
  /// The shape measure the class came from: |H/4 - W/3| in pixels.
  float ratioDifference = 0;
  /// The current scene's UI root (the object named "Canvas").
  mt::RectTransform* canvasRect = nullptr;

  /// Finds the new scene's canvas and safe-area panel and fits the panel.
  void SetCanvas();
  /// The class of a screen of `width` × `height` pixels; `ratio` receives the measure.
  static DeviceType Classify(float width, float height, float& ratio);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void FindCanvasObjects();
  void ApplySafeArea();
  void CheckDeviceType();
  mt::Routine MeasureCanvas();
};

}  // namespace mergetide
