#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "render/Sprite.h"

namespace mt {

/// What a render target's texture of a sprite was made from: the texture stays good while
/// the sprite lives and keeps the same pixel buffer.
struct SpriteStamp {
  /// The sprite (not kept alive by the stamp).
  std::weak_ptr<const Sprite> sprite;
  /// Its pixel buffer when the texture was made.
  const std::uint8_t* data = nullptr;
  /// The size of that buffer in bytes.
  std::size_t bytes = 0;

  SpriteStamp() = default;
  /// The stamp of `made` as it is now.
  explicit SpriteStamp(const std::shared_ptr<const Sprite>& made)
      : sprite(made), data(made->pixels.data()), bytes(made->pixels.size()) {}

  /// True when a texture made from the stamped sprite still shows `now` (the same sprite, alive,
  /// with the same buffer).
  bool Matches(const Sprite& now) const {
    return !sprite.expired() && data == now.pixels.data() && bytes == now.pixels.size();
  }
  /// True once the sprite is gone.
  bool expired() const { return sprite.expired(); }
};

}  // namespace mt
