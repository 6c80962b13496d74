#pragma once

#include <cstdint>
#include <vector>

#include "core/Subsystem.h"
#include "core/Tracked.h"
#include "core/Vec2.h"
#include "gui/PointerEventData.h"
#include "gui/PointerHandler.h"
#include "gui/RaycastResult.h"

namespace mt {

class Canvas;
class GameObject;
class Input;

/// The UI's pointer dispatcher and raycaster. At the start of every frame (after the
/// input is read) it fits the canvases to the screen, then turns the pointer into
/// events: down to the element pressed, drags to the element that takes drags (a
/// slider), up to the pressed element, and a click when the pointer is let go over the
/// element it went down on. Events go to the topmost raycast-target element's nearest
/// handler up its parents.
class EventSystem : public Subsystem {
 public:
  /// Also makes sure Input is installed (before this, so it is read first each frame).
  EventSystem();

  /// Lays out the canvases and delivers this frame's pointer events.
  void BeginFrame() override;

  /// Every element under a screen point, topmost first: active, enabled, raycastTarget,
  /// inside its rectangle. Canvas sortingOrder first (higher on top), then hierarchy
  /// order (later siblings and children on top).
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  /// True when some element of RaycastAll(screenPoint) is on `layer`; stops at the first found.
  bool HitsLayer(Vec2 screenPoint, int layer) const;
  /// True when some UI element is under the current pointer position.
  bool IsPointerOverGameObject() const;
  /// Fits every root canvas to the screen and lays out its rectangles (those that changed).
  void RefreshCanvases();
  /// The active root canvases in draw order: sortingOrder, then hierarchy order. Found
  /// again only when the hierarchy or a canvas's sortingOrder changed.
  const std::vector<Canvas*>& RootCanvases() const;
  /// A canvas became active and enabled (its OnEnable).
  void AddCanvas(Canvas& canvas);
  /// A canvas stopped being active and enabled (its OnDisable).
  void RemoveCanvas(Canvas& canvas);
  /// The object that took the current press, or null.
  GameObject* pressedObject() const { return pressTarget_.get(); }

 private:
  static GameObject* FindHandler(GameObject* hit, PointerEventType type);
  void Send(GameObject* target, PointerEventType type);
  /// Calls visit(graphic, canvas, index in its draw order) for each raycast target under the
  /// point, topmost first, until it returns true; true when it did.
  template <class Visit>
  bool VisitHits(Vec2 screenPoint, Visit visit) const;

  // The active and enabled canvases, as they were switched on.
  std::vector<Canvas*> canvases_;
  // The root canvases as last found, with the hierarchy version and sorting orders then.
  mutable std::vector<Canvas*> roots_;
  mutable std::vector<int> rootOrders_;
  mutable std::uint64_t rootsVersion_ = 0;
  std::vector<Canvas*> refreshing_;
  Input* input_ = nullptr;
  PointerEventData data_;
  WeakRef<GameObject> pressTarget_;
  WeakRef<GameObject> clickTarget_;
  WeakRef<GameObject> dragTarget_;
  Vec2 lastPosition_;
};

}  // namespace mt
