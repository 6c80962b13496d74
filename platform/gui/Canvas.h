#pragma once

#include <cstdint>
#include <vector>

#include "core/Component.h"
#include "core/Vec2.h"

namespace mt {

class CanvasScaler;
class Graphic;
class RectTransform;

/// The root of a screen-space overlay UI. Its rectangle covers the screen: its world
/// space is screen pixels (origin bottom-left), its own units are pixels divided by the
/// scale factor of a CanvasScaler on the same object. Canvases are drawn by sortingOrder
/// (higher on top), then in hierarchy order; inside one, later siblings are on top.
/// A canvas below another canvas is part of that one (its own settings are not used).
class Canvas : public Component {
 public:
  /// Draw order among canvases; higher is drawn on top and hit first.
  int sortingOrder = 0;

  /// Gives the object a RectTransform (if it has none yet).
  void Awake() override;
  /// Joins the canvases the event system lays out and hits, and fits the canvas to the screen at once.
  void OnEnable() override;
  /// Leaves the canvases the event system lays out and hits.
  void OnDisable() override;

  /// Refits the root rectangle to the current screen and lays out everything below it
  /// when something changed: the screen, the scale, the hierarchy or the root's layout.
  void Refresh();
  /// The canvas size in canvas units (screen pixels / scale factor).
  Vec2 size() const;
  /// Screen pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  /// The canvas's own rectangle.
  RectTransform& rectTransform() const;
  /// True when no ancestor holds a canvas.
  bool isRootCanvas() const;

  /// The active graphics below this canvas in draw order (first drawn first). Kept
  /// while the hierarchy stays the same; valid until it next changes.
  const std::vector<Graphic*>& GraphicsInDrawOrder() const;
  /// The active root canvases in draw order (first drawn first). Kept while the
  /// hierarchy and the canvases' sorting orders stay the same; valid until they change.
  static const std::vector<Canvas*>& RootCanvasesInDrawOrder();

 private:
  float scaleFactor_ = 1;
  // What the root was last laid out for (a version of 0: never).
  std::uint64_t laidOutVersion_ = 0;
  Vec2 laidOutSize_;
  mutable std::uint64_t rootCheckedVersion_ = 0;
  mutable bool isRoot_ = true;
  mutable std::uint64_t graphicsVersion_ = 0;
  mutable std::vector<Graphic*> graphics_;
};

}  // namespace mt
