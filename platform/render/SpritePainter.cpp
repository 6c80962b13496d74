/*
 * Turns sprites that still owe their pixels into jobs on a background queue. Sprites meant for
 * later gather in a list under the mutex until the first frame is reported; after that they go
 * straight to the queue.
 */
#include "render/SpritePainter.h"

#include <cstddef>

#include "render/Sprite.h"

namespace mt {

SpritePainter::SpritePainter() : work_(BackgroundWork::WorkersBesideTheGame(4)) {}

void SpritePainter::Add(const std::vector<std::shared_ptr<const Sprite>>& sprites, bool urgent) {
  // Urgent ones are pushed to the front last first, so they keep their order there.
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    const std::shared_ptr<const Sprite>& sprite = sprites[urgent ? sprites.size() - 1 - i : i];
    // The job holds its own shared pointer, so the sprite stays alive until it is painted even if
    // the caller drops it.
    if (sprite && sprite->paintPending()) work_.Add([sprite] { sprite->Paint(); }, urgent);
  }
}

void SpritePainter::Add(const std::vector<std::shared_ptr<Sprite>>& sprites, bool urgent) {
  Add(std::vector<std::shared_ptr<const Sprite>>(sprites.begin(), sprites.end()), urgent);
}

void SpritePainter::AddAfterFirstFrame(const std::vector<std::shared_ptr<Sprite>>& sprites) {
  {
    std::lock_guard lock(mutex_);
    if (!firstFrameShown_) {
      for (const std::shared_ptr<Sprite>& sprite : sprites) {
        if (sprite && sprite->paintPending()) later_.push_back(sprite);
      }
      return;
    }
  }
  Add(sprites);
}

void SpritePainter::FirstFrameShown() {
  std::vector<std::shared_ptr<Sprite>> held;
  {
    std::lock_guard lock(mutex_);
    if (firstFrameShown_) return;
    firstFrameShown_ = true;
    // Flag and list change under one lock, so no sprite can slip into later_ after this swap and
    // be left there.
    held.swap(later_);
  }
  Add(held);
}

std::size_t SpritePainter::heldBack() const {
  std::lock_guard lock(mutex_);
  return later_.size();
}

void SpritePainter::Finish() { work_.Finish(); }

}  // namespace mt
