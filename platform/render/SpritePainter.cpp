#include "render/SpritePainter.h"

#include "render/Sprite.h"

namespace mt {

SpritePainter::SpritePainter() : work_(BackgroundWork::WorkersBesideTheGame(8)) {}

void SpritePainter::Add(const std::vector<std::shared_ptr<Sprite>>& sprites) {
  for (const std::shared_ptr<Sprite>& sprite : sprites) {
    if (sprite && sprite->paintPending()) work_.Add([sprite] { sprite->Paint(); });
  }
}

void SpritePainter::Finish() { work_.Finish(); }

}  // namespace mt
