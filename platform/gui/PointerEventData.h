#pragma once

#include "core/Vec2.h"

namespace mt {

class GameObject;

/// What a pointer event carries. Positions are screen pixels, origin bottom-left.
struct PointerEventData {
  /// Where the pointer is now.
  Vec2 position;
  /// Where it went down.
  Vec2 pressPosition;
  /// How far it moved since the last frame.
  Vec2 delta;
  /// The topmost element under the pointer when the event was made, or null.
  GameObject* pointerCurrentRaycast = nullptr;
  /// The object that took the press (pointer down), or null.
  GameObject* pointerPress = nullptr;
};

}  // namespace mt
