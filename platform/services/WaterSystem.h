#pragma once

#include "core/Event.h"
#include "core/Subsystem.h"

namespace mt {

class Collider2D;
class Water2D;

/// Keeps what all the 2D water of an application shares: the one contact event.
/// Living in the Application, it starts empty with every new Application.
class WaterSystem : public Subsystem {
 public:
  /// Raised with (water, collider, true) when a body's collider enters a water body and
  /// (water, collider, false) when it leaves it.
  Event<Water2D&, Collider2D&, bool>& contactEvent() { return contactEvent_; }

 private:
  Event<Water2D&, Collider2D&, bool> contactEvent_;
};

}  // namespace mt
