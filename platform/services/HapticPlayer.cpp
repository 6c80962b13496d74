/*
 * Records each preset it lets through before handing it to Vibrate.
 */
#include "services/HapticPlayer.h"

namespace mt {

void HapticPlayer::PlayPreset(HapticPreset preset) {
  if (!enabled_) return;
  lastPlayed_ = preset;
  ++playedCount_;
  Vibrate(preset);
}

}  // namespace mt
