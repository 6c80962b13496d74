#include "render/SpriteRenderer.h"

#include <cmath>
#include <numbers>

#include "core/GameObject.h"
#include "core/Log.h"
#include "render/SortingLayers.h"

namespace mt {

int SpriteRenderer::sortingLayerOrder() const {
  int order = SortingLayers::OrderOf(sortingLayerName);
  if (order >= 0) return order;
  if (warnedLayer_ != sortingLayerName) {
    warnedLayer_ = sortingLayerName;
    Log::Warning("Sprite renderer on '" + gameObject().name + "' uses the unknown sorting layer '" +
                 sortingLayerName + "'; it is drawn on \"Default\"");
  }
  return 0;
}

SpriteRenderer::Bounds SpriteRenderer::bounds() const {
  const Transform& t = transform();
  if (!sprite) return {t.position(), Vec3::Zero()};

  // The sprite's centre relative to its pivot, in local units (flips mirror it).
  Vec2 world = sprite->worldSize();
  Vec3 offset{(0.5f - sprite->pivot.x) * world.x, (0.5f - sprite->pivot.y) * world.y, 0};
  if (flipX) offset.x = -offset.x;
  if (flipY) offset.y = -offset.y;
  Vec3 center = t.TransformPoint(offset);

  // Half extents of the scaled box, widened to hold it when it is turned.
  Vec3 scale = t.lossyScale();
  float hx = std::abs(world.x * scale.x) / 2;
  float hy = std::abs(world.y * scale.y) / 2;
  float radians = t.rotation() * std::numbers::pi_v<float> / 180.0f;
  float c = std::abs(std::cos(radians));
  float s = std::abs(std::sin(radians));
  return {center, Vec3{c * hx + s * hy, s * hx + c * hy, 0}};
}

}  // namespace mt
