#pragma once

#include <array>

#include "core/Rect.h"
#include "core/Transform.h"
#include "core/Vec2.h"

namespace mt {

/// The transform of a UI element: a rectangle placed by anchors in its parent's
/// rectangle. Anchors and pivot are fractions (0..1); anchoredPosition is the pivot's
/// offset from the anchor point; sizeDelta is what the rectangle adds to the span of its
/// anchors. Under a RectTransform parent, localPosition is driven by this layout (write
/// anchoredPosition instead). Attach with object->UseTransform<RectTransform>().
class RectTransform : public Transform {
 public:
  /// The RectTransform of `object`, or null when it has none (or there is no object).
  static RectTransform* Of(GameObject* object);

  /// The two axes of a rectangle.
  enum class Axis { Horizontal, Vertical };

  explicit RectTransform(GameObject& owner);

  /// Lower-left anchor (fraction of the parent rectangle).
  Vec2 anchorMin() const { return anchorMin_; }
  /// Sets the lower-left anchor.
  void SetAnchorMin(Vec2 value);
  /// Upper-right anchor (fraction of the parent rectangle).
  Vec2 anchorMax() const { return anchorMax_; }
  /// Sets the upper-right anchor.
  void SetAnchorMax(Vec2 value);
  /// Sets both anchors.
  void SetAnchors(Vec2 min, Vec2 max);
  /// The point the rectangle is placed and scaled about (fraction of its own size).
  Vec2 pivot() const { return pivot_; }
  /// Sets the pivot; the anchored position is kept, so the rectangle moves.
  void SetPivot(Vec2 value);
  /// Offset of the pivot from the anchor point.
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  /// Sets the offset of the pivot from the anchor point.
  void SetAnchoredPosition(Vec2 value);
  /// Size added to the span of the anchors (the plain size for point anchors).
  Vec2 sizeDelta() const { return sizeDelta_; }
  /// Sets the size added to the span of the anchors.
  void SetSizeDelta(Vec2 value);
  /// Offset of the lower-left corner from the lower-left anchor.
  Vec2 offsetMin() const;
  /// Moves the lower-left corner (the upper-right corner stays).
  void SetOffsetMin(Vec2 value);
  /// Offset of the upper-right corner from the upper-right anchor.
  Vec2 offsetMax() const;
  /// Moves the upper-right corner (the lower-left corner stays).
  void SetOffsetMax(Vec2 value);
  /// Sets anchors, pivot, anchored position and size delta in one go.
  void SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);
  /// Makes the laid-out size along `axis` equal to `size`, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The laid-out rectangle in local space: its origin is the pivot.
  Rect rect() const;
  /// The corners in world space (screen pixels under an overlay canvas): bottom-left,
  /// top-left, top-right, bottom-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  /// Maps a local point to the world through the current layout.
  Vec3 LayoutToWorld(Vec3 local) const;
  /// Maps a world point (screen pixels under an overlay canvas) into local space.
  Vec2 WorldToLocal(Vec2 world) const;
  /// True when the world point lies in the laid-out rectangle.
  bool ContainsWorldPoint(Vec2 world) const;
  /// The parent's RectTransform, or null.
  RectTransform* parentRect() const;

  /// Writes the laid-out localPosition of this rectangle and of every rectangle below it.
  void RefreshLayout();

 private:
  Vec2 ParentSize() const;
  Vec3 LayoutLocalPosition() const;
  /// The rectangle for a parent of that size.
  Rect RectIn(Vec2 parentSize) const;
  /// The laid-out local position in a parent rectangle.
  Vec3 PlacedIn(const Rect& area) const;
  /// Lays this rectangle out in its parent's and everything below it.
  void LayOut(const Rect& parentArea);
  void LayOutChildren(const Rect& area);
  void Changed();

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
};

}  // namespace mt
