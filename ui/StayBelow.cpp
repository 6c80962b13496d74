/*
 * Each fit takes the lowest corner of the listed rectangles in the parent's space and turns it
 * into this rectangle's top offset.
 */
#include "ui/StayBelow.h"

#include <algorithm>
#include <limits>

#include "core/GameObject.h"
#include "gui/RectTransform.h"

namespace mergetide {

void StayBelow::Fit() {
  mt::RectTransform* self = mt::RectTransform::Of(&gameObject());
  mt::RectTransform* parent = self ? self->parentRect() : nullptr;
  if (!parent) return;
  float lowest = std::numeric_limits<float>::infinity();
  for (const mt::RectTransform* rect : above) {
    if (!rect || !rect->gameObject().activeInHierarchy()) continue;
    const auto corners = rect->GetWorldCorners();
    for (const auto& corner : corners) lowest = std::min(lowest, parent->WorldToLocal(corner.xy()).y);
  }
  // Nothing listed is active, so the last offset stays.
  if (lowest == std::numeric_limits<float>::infinity()) return;
  // The offset of the top edge from the upper anchor, in the parent's units.
  const mt::Rect area = parent->rect();
  const float anchorTop = area.yMin() + area.height * self->anchorMax().y;
  // With anchorTop at 500, a lowest corner at 380 gives -120; one at 520 is capped to 0.
  const float top = std::min(lowest - anchorTop, 0.0f);
  if (self->offsetMax().y != top) self->SetOffsetMax({self->offsetMax().x, top});
}

}  // namespace mergetide
