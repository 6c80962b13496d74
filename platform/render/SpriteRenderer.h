#pragma once

#include <memory>
#include <string>

#include "core/Color.h"
#include "core/Component.h"
#include "core/Vec3.h"
#include "render/Sprite.h"

namespace mt {

/// Shows a sprite in the world at its object's transform. World sprites are drawn by
/// sorting layer (SortingLayers order), then by sortingOrder, lower first.
class SpriteRenderer : public Component {
 public:
  /// An axis-aligned box in the world: centre and half extents.
  struct Bounds {
    /// Centre in the world.
    Vec3 center;
    /// Half the size along each axis.
    Vec3 extents;
    /// Full size (twice the extents).
    Vec3 size() const { return extents * 2; }
    /// Lower corner.
    Vec3 min() const { return center - extents; }
    /// Upper corner.
    Vec3 max() const { return center + extents; }
  };

  /// The sprite shown (none: nothing is drawn).
  std::shared_ptr<Sprite> sprite;
  /// Tint multiplied with the sprite's pixels.
  Color color = Color::White();
  /// Name of the sorting layer ("Default" unless set).
  std::string sortingLayerName = "Default";
  /// Order within the sorting layer; higher is drawn on top.
  int sortingOrder = 0;
  /// Mirrors the sprite left to right.
  bool flipX = false;
  /// Mirrors the sprite top to bottom.
  bool flipY = false;
  /// Stretches the drawn picture about the object's origin, in the object's own axes
  /// (a squash); bounds, physics and the transform are not changed.
  Vec2 drawScale{1, 1};

  /// Place of the sorting layer in SortingLayers; an unknown name counts as "Default" (0)
  /// and is warned about once per renderer.
  int sortingLayerOrder() const;
  /// The world box the sprite covers (sprite size / pixels per unit x world scale, with
  /// the pivot and rotation); a zero box at the object's position without a sprite.
  Bounds bounds() const;

 private:
  mutable std::string warnedLayer_;
};

}  // namespace mt
