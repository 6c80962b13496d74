#pragma once

#include "core/Component.h"

namespace mergetide {

/// Keeps a backdrop sprite covering everything the camera shows on the display (the game's
/// screen and, in a landscape window, the sides around it): scaled evenly, never below its
/// own size, centred across the view and with one of its heights held at one world height
/// (the sea's horizon on the water's surface).
class BackdropFit : public mt::Component {
 public:
  /// The height on the backdrop that stays in place, in its units at scale 1 from its pivot (editor).
  float anchorLocalY = 0;
  /// The world height that height is held at (editor).
  float anchorWorldY = 0;

  void LateUpdate() override;
};

}  // namespace mergetide
