/*
 * Fills a sprite's pixels from its maker once, call_once deciding which thread does the work while
 * others wait.
 */
#include "render/SpritePainting.h"

#include <string>

#include "core/Log.h"
#include "render/Sprite.h"

namespace mt {

void SpritePainting::PaintInto(Sprite& sprite) {
  if (done()) return;
  std::call_once(once_, [&] {
    std::shared_ptr<Sprite> made = make_ ? make_() : nullptr;
    const std::size_t bytes = static_cast<std::size_t>(sprite.width) * static_cast<std::size_t>(sprite.height) * 4;
    if (made && made->width == sprite.width && made->height == sprite.height && made->pixels.size() == bytes) {
      sprite.pixels = std::move(made->pixels);
    } else {
      Log::Error("Sprite '" + sprite.name + "': its painting came out " +
                 (made ? std::to_string(made->width) + "x" + std::to_string(made->height) : std::string("empty")) +
                 " for " + std::to_string(sprite.width) + "x" + std::to_string(sprite.height) + "; it stays clear");
      sprite.pixels.assign(bytes, 0);
    }
    // Dropping the maker frees what it captured. The release store comes last, so a thread that
    // sees done() as true also sees the finished pixels.
    make_ = nullptr;
    done_.store(true, std::memory_order_release);
  });
}

}  // namespace mt
