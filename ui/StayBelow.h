#pragma once

#include <vector>

#include "core/Component.h"

namespace mt {
class RectTransform;
}

namespace mergetide {

/// Keeps its rectangle's top edge under the lowest bottom edge of other rectangles (the
/// top bar and its groups), so a panel laid out in it stays clear of them on every screen.
class StayBelow : public mt::Component {
 public:
  /// The rectangles to stay under (editor).
  std::vector<mt::RectTransform*> above;

  void LateUpdate() override { Fit(); }
  void OnEnable() override { Fit(); }
  /// Moves the top edge now.
  void Fit();
};

}  // namespace mergetide
