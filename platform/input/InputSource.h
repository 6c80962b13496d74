#pragma once

#include "input/InputFrame.h"

namespace mt {

/// Where input comes from: the window backend, or a script in tests and the autoplay bot.
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Fills `frame` with the state at the start of this frame. `frame` holds the previous
  /// frame's report, so a source only overwrites what it knows.
  virtual void Read(InputFrame& frame) = 0;
};

}  // namespace mt
