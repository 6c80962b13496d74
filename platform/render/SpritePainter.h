#pragma once

#include <memory>
#include <vector>

#include "core/BackgroundWork.h"
#include "core/Subsystem.h"

namespace mt {

struct Sprite;

/// Paints lazy sprites ahead of their first draw, on worker threads, so a frame that shows
/// them finds them ready (or waits only for the one in hand). Installed by runs that draw
/// a picture; a headless run has none, and its art is never painted. Going away, it paints
/// nothing more: a sprite left unpainted is painted at its first use.
class SpritePainter : public Subsystem {
 public:
  /// A painter with a few workers beside the game thread.
  SpritePainter();

  /// Queues the sprites still to be painted, in the order given; `urgent` ones (about to be
  /// shown) go before everything queued earlier.
  void Add(const std::vector<std::shared_ptr<Sprite>>& sprites, bool urgent = false);
  /// Waits until every sprite queued so far is painted (tests; the game never waits).
  void Finish();

 private:
  BackgroundWork work_;
};

}  // namespace mt
