/*
 * Re-measures the backdrop and camera in every late update and, when the depth has changed, sets
 * the water's height and recentres it.
 */
#include "ui/WaterToSeaFloor.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "render/Camera.h"
#include "render/SpriteRenderer.h"
#include "services/Water2D.h"

namespace mergetide {

void WaterToSeaFloor::LateUpdate() {
  auto* water = GetComponent<mt::Water2D>();
  const mt::Camera* camera = mt::Camera::main();
  if (!water || !backdrop || !camera) return;
  const mt::Transform& fitted = backdrop->transform();
  const float floorY = fitted.position().y + floorLocalY * fitted.localScale.y;
  // Below the screen's bottom edge nothing shows: the water stops a little under it.
  const float bottomY = std::max(floorY, camera->transform().position().y - camera->orthographicSize - 0.5f);
  const float depth = surfaceY - bottomY;
  // A floor at or above the surface keeps the last height; the tolerance skips needless rewrites.
  if (depth <= 0 || std::abs(depth - water->height) < 1e-4f) return;
  water->height = depth;
  const mt::Vec3 at = transform().position();
  // Height grows about the centre, so surface 1 and bottom -7 give depth 8 and centre -3.
  transform().SetPosition({at.x, surfaceY - depth / 2, at.z});
}

}  // namespace mergetide
