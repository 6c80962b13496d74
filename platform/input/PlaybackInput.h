#pragma once

#include "input/InputSource.h"

namespace mt {

/// Plays recorded frames back: whatever frame was set last is reported, whole, at the
/// start of every frame until another is set (a press is reported once).
class PlaybackInput : public InputSource {
 public:
  /// Reports the frame set last.
  void Read(InputFrame& frame) override;
  /// The frame the next Read reports.
  void Set(const InputFrame& frame) { next_ = frame; }

 private:
  InputFrame next_;
};

}  // namespace mt
