#pragma once

#include "core/Component.h"

namespace mergetide {

/// Opens the transition cover one second after the app's first scene starts, as a title
/// intro does; in a scene reached through a scene change it does nothing (the loading
/// sequence opens the cover then).
class IntroCoverOpener : public mt::Component {
 public:
  /// Seconds after the scene starts.
  float delay = 1.0f;

  void Start() override;
};

}  // namespace mergetide
