/*
 * Copies the stored frame out, then drops the presses from the kept one.
 */
#include "input/PlaybackInput.h"

namespace mt {

void PlaybackInput::Read(InputFrame& frame) {
  frame = next_;
  next_.buttonsPressed.clear();
}

}  // namespace mt
