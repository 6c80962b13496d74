#pragma once

#include <optional>

#include "core/Subsystem.h"
#include "services/HapticPreset.h"

namespace mt {

/// Plays haptic presets, behind one app-wide switch: while it is off nothing plays
/// anywhere. This desktop form only records what it was asked to play; a device backend
/// derives from it and overrides Vibrate. Reach it with Application::Current().Get<HapticPlayer>().
class HapticPlayer : public Subsystem {
 public:
  /// True when haptics may play (on at start).
  bool enabled() const { return enabled_; }
  /// Switches every haptic in the app on or off.
  void SetEnabled(bool on) { enabled_ = on; }
  /// Plays the preset, unless the switch is off (then nothing happens, nothing is recorded).
  void PlayPreset(HapticPreset preset);

  /// The last preset played, or nothing.
  std::optional<HapticPreset> lastPlayed() const { return lastPlayed_; }
  /// How many presets were played so far.
  int playedCount() const { return playedCount_; }

 protected:
  /// Drives the device's motor; the desktop has none.
  virtual void Vibrate(HapticPreset /*preset*/) {}

 private:
  bool enabled_ = true;
  std::optional<HapticPreset> lastPlayed_;
  int playedCount_ = 0;
};

}  // namespace mt
