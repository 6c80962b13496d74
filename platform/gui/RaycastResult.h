#pragma once

#include "core/Vec2.h"

namespace mt {

class Canvas;
class GameObject;
class Graphic;

/// One element hit by the UI raycast.
struct RaycastResult {
  /// The object of the element hit.
  GameObject* gameObject = nullptr;
  /// That object's layer (UI elements normally sit on Layers::UI).
  int layer = 0;
  /// The element hit.
  Graphic* graphic = nullptr;
  /// The root canvas it belongs to.
  Canvas* canvas = nullptr;
  /// That canvas's sorting order.
  int sortingOrder = 0;
  /// Its place in the canvas's draw order (higher is drawn later, on top).
  int depth = 0;
  /// The screen point that was cast.
  Vec2 screenPosition;
};

}  // namespace mt
