#pragma once

#include <memory>

#include "gui/Graphic.h"
#include "render/Sprite.h"

namespace mt {

/// A UI picture: a sprite stretched over the element's rectangle, tinted by color.
/// Without a sprite it is a plain rectangle of its colour.
class Image : public Graphic {
 public:
  /// The sprite shown, or null.
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  /// Sets the sprite shown.
  void SetSprite(std::shared_ptr<Sprite> sprite);
  /// Keep the sprite's proportions inside the rectangle when drawing.
  bool keepProportions = false;
  /// Sizes the rectangle to the sprite's pixel size (scaled by the canvas's reference
  /// pixels per unit over the sprite's); without a sprite it does nothing.
  void SetNativeSize();

 private:
  std::shared_ptr<Sprite> sprite_;
};

}  // namespace mt
