#pragma once

#include "core/Component.h"

namespace mergetide {

/// Keeps its rectangle over the whole canvas, whatever its parent: a panel's veil sits in
/// the safe area with the panel yet still dims the strips under notches and bars, and in a
/// landscape window the display's sides beyond the portrait screen.
class FullScreenRect : public mt::Component {
 public:
  void LateUpdate() override;
  /// Fits the rectangle to the canvas now.
  void Fit();

  void OnEnable() override { Fit(); }
};

}  // namespace mergetide
