#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace mt {

struct Sprite;

/// The painting a sprite made by code still owes: a maker of the finished picture, run once,
/// by whichever thread first needs the pixels (a second asker waits for the first).
class SpritePainting {
 public:
  /// What paints the finished picture (a sprite of the same size, with pixels).
  using Maker = std::function<std::shared_ptr<Sprite>()>;

  /// A painting that `make` will do.
  explicit SpritePainting(Maker make) : make_(std::move(make)) {}

  /// Paints `sprite` from the maker unless done; a picture of another size is logged and
  /// left clear, so that the size the game laid out by stays the truth.
  void PaintInto(Sprite& sprite);
  /// True once painted; never waits.
  bool done() const { return done_.load(std::memory_order_acquire); }

 private:
  Maker make_;
  std::once_flag once_;
  std::atomic<bool> done_{false};
};

}  // namespace mt
