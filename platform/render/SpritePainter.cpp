#include "render/SpritePainter.h"

#include <cstddef>

#include "render/Sprite.h"

namespace mt {

SpritePainter::SpritePainter() : work_(BackgroundWork::WorkersBesideTheGame(4)) {}

void SpritePainter::Add(const std::vector<std::shared_ptr<Sprite>>& sprites, bool urgent) {
  // Urgent ones are pushed to the front last first, so they keep their order there.
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const std::shared_ptr<Sprite>& sprite = sprites[urgent ? sprites.size() - 1 - i : i];
    if (sprite && sprite->paintPending()) work_.Add([sprite] { sprite->Paint(); }, urgent);
  }
}

void SpritePainter::Finish() { work_.Finish(); }

}  // namespace mt
