/*
 * Scales a sprite evenly, never below 1, until it covers what the main camera shows on the
 * display, and places it so that a chosen height in the picture stays at anchorWorldY. It works
 * from the current camera and display sizes in each LateUpdate and does nothing while one of them
 * is missing or not positive.
 */
#include "ui/BackdropFit.h"

#include <algorithm>

#include "core/Application.h"
#include "core/GameObject.h"
#include "input/Input.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"

namespace mergetide {

void BackdropFit::LateUpdate() {
  const mt::Camera* camera = mt::Camera::main();
  const auto* renderer = GetComponent<mt::SpriteRenderer>();
  if (!camera || !renderer || !renderer->sprite) return;
  const mt::Input& input = mt::Application::Current().Get<mt::Input>();
  if (input.displayHeight() <= 0 || camera->orthographicSize <= 0) return;

  // The world the display shows: the screen's height, the display's width at the same scale.
  const float halfHeight = camera->orthographicSize;
  const float halfWidth = halfHeight * static_cast<float>(input.displayWidth()) / static_cast<float>(input.displayHeight());
  const mt::Vec3 center = camera->transform().position();

  // The picture's edges at scale 1, from its pivot.
  const mt::Vec2 size = renderer->sprite->worldSize();
  const mt::Vec2 pivot = renderer->sprite->pivot;
  const float left = pivot.x * size.x, right = (1 - pivot.x) * size.x;
  const float above = (1 - pivot.y) * size.y - anchorLocalY, below = anchorLocalY + pivot.y * size.y;
  // These distances are divisors below, so an anchor or pivot on or outside the picture's edge
  // leaves the transform unchanged.
  if (left <= 0 || right <= 0 || above <= 0 || below <= 0) return;

  // The pivot sits on the camera's centre line, so the shorter side decides: half a width of 6
  // with sides 4 and 5 gives 6 / 4 = 1.5.
  float scale = std::max(1.0f, halfWidth / std::min(left, right));
  scale = std::max(scale, (center.y + halfHeight - anchorWorldY) / above);
  scale = std::max(scale, (anchorWorldY - (center.y - halfHeight)) / below);
  mt::Transform& t = transform();
  t.localScale = {scale, scale, 1};
  t.SetPosition({center.x, anchorWorldY - anchorLocalY * scale, t.position().z});
}

}  // namespace mergetide
