#pragma once

#include "core/Component.h"

namespace mergetide {

/// The control on the play scene's panels that takes the player back to the title. Each
/// time it is switched on it adds a click entry to its object's pointer-event dispatcher
/// (adding a dispatcher when there is none), so a control switched on twice answers a
/// click twice; the hub ignores every scene change after the first.
class ReturnTitleButton : public mt::Component {
 public:
  /// Hides the advert banner, then asks the hub for the "Title" scene.
  void ReturnTitle();

  void OnEnable() override;
};

}  // namespace mergetide
