#pragma once

#include "core/Component.h"
#include "core/SingleInstance.h"
#include "ui/DeviceType.h"

namespace mergetide {

/// Knows what class of screen the game runs on, and the UI canvas's size.
/// A single instance that survives scene changes.
class CanvasManager : public mt::Component, public mt::SingleInstance<CanvasManager> {
 public:
  /// The screen class the UI lays itself out for.
  DeviceType deviceType = DeviceType::phone;
  /// The UI canvas's width, in canvas units (0 until measured).
  float canvasWidth = 0;
  /// The UI canvas's height, in canvas units (0 until measured).
  float canvasHeight = 0;

  void Awake() override { Claim(this); }
  void OnDestroy() override { Release(this); }
};

}  // namespace mergetide
