/*
 * Turns anchors, pivot, anchored position and size delta into rectangles, and maps points between
 * those rectangles and the world. Each setter stores its fields and then calls Changed(), which at
 * once writes localPosition for this rectangle and passes down through its RectTransform children.
 * The queries don't rely on those written x and y values under a RectTransform parent: they work
 * the placement out again by walking up the parents. Both routes share RectIn and PlacedIn, so
 * they agree.
 */
#include "gui/RectTransform.h"

#include <cmath>
#include <numbers>

#include "core/GameObject.h"

namespace mt {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

// A zero scale has no inverse, so that axis maps to 0 instead of infinity or NaN.
float SafeDivide(float a, float b) { return b == 0 ? 0.0f : a / b; }

}  // namespace

RectTransform::RectTransform(GameObject& owner) : Transform(owner, true) {}

void RectTransform::SetAnchorMin(Vec2 value) {
  anchorMin_ = value;
  Changed();
}

void RectTransform::SetAnchorMax(Vec2 value) {
  anchorMax_ = value;
  Changed();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  Changed();
}

void RectTransform::SetPivot(Vec2 value) {
  pivot_ = value;
  Changed();
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
  anchoredPosition_ = value;
  Changed();
}

void RectTransform::SetSizeDelta(Vec2 value) {
  sizeDelta_ = value;
  Changed();
}

void RectTransform::SetLayout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  Changed();
}

Vec2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }

void RectTransform::SetOffsetMin(Vec2 value) {
  // The size shrinks by the full shift and the pivot moves by only part of it, which holds the
  // upper-right corner still. With pivot 0.5, size 100 and position 0, offsetMin is -50; setting
  // -30 shifts by 20, giving size 80, position 10 and offsetMax still 50.
  Vec2 offset = value - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Mul(offset, Vec2{1, 1} - pivot_);
  Changed();
}

Vec2 RectTransform::offsetMax() const { return anchoredPosition_ + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::SetOffsetMax(Vec2 value) {
  Vec2 offset = value - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Mul(offset, pivot_);
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vec2 parent = ParentSize();
  if (axis == Axis::Horizontal) {
    // The anchors already span part of the parent, so only the rest goes into sizeDelta: for size
    // 300 in a parent 400 wide with anchors 0.25 and 0.75, that is 300 - 200 = 100.
    sizeDelta_.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
  }
  Changed();
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = parent();
  return p && p->isRectTransform() ? static_cast<RectTransform*>(p) : nullptr;
}

Vec2 RectTransform::ParentSize() const {
  const RectTransform* p = parentRect();
  // Without a RectTransform parent the size is zero, so the anchors add nothing and the rectangle
  // is exactly sizeDelta.
  return p ? p->rect().size() : Vec2{};
}

Rect RectTransform::rect() const { return RectIn(ParentSize()); }

Rect RectTransform::RectIn(Vec2 parentSize) const {
  Vec2 size = Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec3 RectTransform::LayoutLocalPosition() const {
  const RectTransform* p = parentRect();
  if (!p) return localPosition;  // a root (a canvas) is placed by its owner
  return PlacedIn(p->rect());
}

Vec3 RectTransform::PlacedIn(const Rect& area) const {
  // The pivot picks the point between the anchors: anchors 0.2 and 0.6 with pivot 0.5 give 0.4,
  // which in an area starting at -200 and 400 wide lies at -40.
  Vec2 anchorPoint = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
  Vec2 pivotAt = area.min() + Mul(area.size(), anchorPoint) + anchoredPosition_;
  return {pivotAt.x, pivotAt.y, localPosition.z};
}

Vec3 RectTransform::LayoutToWorld(Vec3 local) const {
  // Scale comes first, then rotation, then the move; WorldToLocal undoes them in the opposite
  // order, so the two must change together.
  Vec3 inParent = LayoutLocalPosition() + Vec3::RotatedZ(local.Scaled(localScale), localRotation);
  if (const RectTransform* p = parentRect()) return p->LayoutToWorld(inParent);
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec2 RectTransform::WorldToLocal(Vec2 world) const {
  Vec3 inParent;
  if (const RectTransform* p = parentRect()) {
    inParent = Vec3(p->WorldToLocal(world));
  } else if (const Transform* plain = parent()) {
    inParent = plain->InverseTransformPoint(Vec3(world));
  } else {
    inParent = Vec3(world);
  }
  Vec3 v = Vec3::RotatedZ(inParent - LayoutLocalPosition(), -localRotation);
  return {SafeDivide(v.x, localScale.x), SafeDivide(v.y, localScale.y)};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
  Rect r = rect();
  // A rectangle of negative size still covers the area between its corners.
  Rect normal{std::fmin(r.x, r.xMax()), std::fmin(r.y, r.yMax()), std::fabs(r.width), std::fabs(r.height)};
  // Testing in local space keeps the hit right for rotated and scaled elements.
  return normal.Contains(WorldToLocal(world));
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  return {LayoutToWorld({r.xMin(), r.yMin(), 0}), LayoutToWorld({r.xMin(), r.yMax(), 0}),
          LayoutToWorld({r.xMax(), r.yMax(), 0}), LayoutToWorld({r.xMax(), r.yMin(), 0})};
}

void RectTransform::RefreshLayout() {
  const RectTransform* p = parentRect();
  if (p) {
    LayOut(p->rect());
  } else {
    // The empty parent size matches what ParentSize() gives a root, so its children see the same
    // area as from rect().
    LayOutChildren(RectIn({}));  // a root (a canvas) is placed by its owner
  }
}

void RectTransform::LayOut(const Rect& parentArea) {
  Vec3 laid = PlacedIn(parentArea);
  localPosition.x = laid.x;
  localPosition.y = laid.y;
  LayOutChildren(RectIn(parentArea.size()));
}

void RectTransform::LayOutChildren(const Rect& area) {
  // One pass down the tree: each rectangle is worked out once, from its parent's.
  for (const auto& child : gameObject().children()) {
    Transform& t = child->transform();
    // A child with a plain Transform ends the descent on its branch; a RectTransform below it
    // counts as a root of its own.
    if (t.isRectTransform()) static_cast<RectTransform&>(t).LayOut(area);
  }
}

void RectTransform::Changed() { RefreshLayout(); }

RectTransform* RectTransform::Of(GameObject* object) {
  if (!object || !object->transform().isRectTransform()) return nullptr;
  return static_cast<RectTransform*>(&object->transform());
}

}  // namespace mt
