#include "ui/FullScreenRect.h"

#include "core/GameObject.h"
#include "core/Application.h"
#include "gui/RectTransform.h"
#include "input/Input.h"

namespace mergetide {

void FullScreenRect::LateUpdate() { Fit(); }

void FullScreenRect::Fit() {
  mt::RectTransform* self = mt::RectTransform::Of(&gameObject());
  mt::RectTransform* parent = self ? self->parentRect() : nullptr;
  if (!parent) return;
  mt::RectTransform* root = parent;
  while (mt::RectTransform* up = root->parentRect()) root = up;
  const auto corners = root->GetWorldCorners();
  // A landscape window shows the portrait screen in its middle: the veil reaches its sides too.
  mt::Vec2 lowWorld = corners[0].xy(), highWorld = corners[2].xy();
  if (mt::Application::HasCurrent()) {
    const mt::Input& input = mt::Application::Current().Get<mt::Input>();
    if (input.screenWidth() > 0 && input.displayWidth() > input.screenWidth()) {
      const float perPixel = (highWorld.x - lowWorld.x) / static_cast<float>(input.screenWidth());
      const float side = 0.5f * static_cast<float>(input.displayWidth() - input.screenWidth()) * perPixel;
      lowWorld.x -= side;
      highWorld.x += side;
    }
  }
  const mt::Vec2 low = parent->WorldToLocal(lowWorld);
  const mt::Vec2 high = parent->WorldToLocal(highWorld);
  // Anchored at the parent's centre: the position is the canvas centre in the parent's space.
  const mt::Rect area = parent->rect();
  const mt::Vec2 center = (low + high) * 0.5f;
  self->SetLayout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, center - area.center(), high - low);
}

}  // namespace mergetide
