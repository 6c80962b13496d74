#pragma once

namespace mt {

/// The haptic patterns a device can play, from a light tick to a heavy thud.
enum class HapticPreset {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
};

}  // namespace mt
