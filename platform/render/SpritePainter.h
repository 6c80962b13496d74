#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "core/BackgroundWork.h"
#include "core/Subsystem.h"

namespace mt {

struct Sprite;

/// Paints lazy sprites ahead of their first draw, on worker threads, so a frame that shows
/// them finds them ready (or waits only for the one in hand). Installed by runs that draw
/// a picture; a headless run has none, and its art is never painted. What a frame is about
/// to show goes first; looks for later wait until the first frame is out, so that frame
/// pays only for what it shows. Going away, it paints nothing more: a sprite left unpainted
/// is painted at its first use.
class SpritePainter : public Subsystem {
 public:
  /// A painter with a few workers beside the game thread.
  SpritePainter();

  /// Queues the sprites still to be painted, in the order given; `urgent` ones (about to be
  /// shown) go before everything queued earlier.
  void Add(const std::vector<std::shared_ptr<const Sprite>>& sprites, bool urgent = false);
  /// The same for sprites held by non-const pointers.
  void Add(const std::vector<std::shared_ptr<Sprite>>& sprites, bool urgent = false);
  /// Queues sprites shown later than the first frame: held back until FirstFrameShown, then
  /// queued behind everything else in the order given (at once once the first frame is out).
  void AddAfterFirstFrame(const std::vector<std::shared_ptr<Sprite>>& sprites);
  /// Tells the painter that the first frame was shown: the sprites held back are queued.
  void FirstFrameShown();
  /// Sprites held back for after the first frame and not yet queued.
  std::size_t heldBack() const;
  /// Waits until every sprite queued so far is painted (tests; the game never waits).
  void Finish();

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Sprite>> later_;  // guarded by mutex_
  bool firstFrameShown_ = false;                // guarded by mutex_
  BackgroundWork work_;
};

}  // namespace mt
