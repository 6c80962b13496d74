#include "ui/FullScreenRect.h"

#include "core/GameObject.h"
#include "gui/RectTransform.h"

namespace mergetide {

void FullScreenRect::LateUpdate() { Fit(); }

void FullScreenRect::Fit() {
  mt::RectTransform* self = mt::RectTransform::Of(&gameObject());
  mt::RectTransform* parent = self ? self->parentRect() : nullptr;
  if (!parent) return;
  mt::RectTransform* root = parent;
  while (mt::RectTransform* up = root->parentRect()) root = up;
  const auto corners = root->GetWorldCorners();
  const mt::Vec2 low = parent->WorldToLocal(corners[0].xy());
  const mt::Vec2 high = parent->WorldToLocal(corners[2].xy());
  // Anchored at the parent's centre: the position is the canvas centre in the parent's space.
  const mt::Rect area = parent->rect();
  const mt::Vec2 center = (low + high) * 0.5f;
  self->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, center - area.center(), high - low);
}

}  // namespace mergetide
