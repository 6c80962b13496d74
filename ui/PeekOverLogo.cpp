#include "ui/PeekOverLogo.h"

#include "core/GameObject.h"
#include "gui/RectTransform.h"
#include "render/Camera.h"

namespace mergetide {

void PeekOverLogo::LateUpdate() {
  const mt::Camera* camera = mt::Camera::main();
  if (!logo || !camera) return;
  // The logo's corners are screen pixels (the canvas draws over the whole screen).
  const auto corners = logo->GetWorldCorners();
  const mt::Vec3 low = camera->ScreenToWorldPoint(corners[0].xy());
  const mt::Vec3 high = camera->ScreenToWorldPoint(corners[2].xy());
  const float x = low.x + (high.x - low.x) * across;
  const mt::Vec3 at = transform().position();
  transform().SetPosition({x - designPoint.x, high.y + rise - designPoint.y, at.z});
}

}  // namespace mergetide
