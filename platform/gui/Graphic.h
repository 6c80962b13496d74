#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/Component.h"

namespace mt {

class Canvas;
class RectTransform;

/// Base of what a canvas draws (images, texts). It needs a RectTransform; it is hit by
/// the UI raycast when raycastTarget is set. version() changes whenever the look
/// really changes, so a renderer can cache by it.
class Graphic : public Component {
 public:
  /// True when pointer events and the UI raycast may hit this element.
  bool raycastTarget = true;

  /// The tint colour.
  Color color() const { return color_; }
  /// Sets the tint colour.
  void SetColor(Color value);
  /// A counter that moves on every real change of the look.
  std::uint64_t version() const { return version_; }

  /// The element's rectangle, or null when its object has a plain transform.
  RectTransform* rectTransform() const;
  /// The nearest canvas up the hierarchy, or null.
  Canvas* canvas() const;
  /// Warns when the object has no RectTransform.
  void Awake() override;

 protected:
  /// Records a change of the look.
  void MarkChanged() { ++version_; }

 private:
  Color color_ = Color::White();
  std::uint64_t version_ = 1;
  // canvas() as found at the hierarchy version canvasVersion_ (0: not yet).
  mutable Canvas* canvas_ = nullptr;
  mutable std::uint64_t canvasVersion_ = 0;
};

}  // namespace mt
