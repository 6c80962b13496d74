#pragma once

#include <memory>
#include <vector>

namespace mt {
struct Sprite;
}

namespace mergetide {

/// The game's fixed looks (all painted by code) in the order a start shows them: the title's
/// first, then the play scene's and the feedback's. The looks are lazy; where a picture is
/// drawn, those a frame shows are painted as it is drawn, and the rest are handed to the
/// engine's SpritePainter to be painted once the first frame is out, ahead of their first show.
class ContentWarmer {
 public:
  /// Every fixed look, the soonest shown first (making the list paints nothing).
  static std::vector<std::shared_ptr<mt::Sprite>> FixedLooks();
  /// Hands the looks still unpainted to the running application's SpritePainter, if it has
  /// one, to be painted after the first frame.
  static void PaintAhead();
};

}  // namespace mergetide
