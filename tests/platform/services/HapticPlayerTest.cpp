/*
 * Checks that a haptic player records presets only while its switch is on. A preset played while
 * it is off leaves the last preset and the count as they were, and a subclass that overrides
 * Vibrate is reached only for presets that pass the switch.
 */
#include "services/HapticPlayer.h"

#include <gtest/gtest.h>

#include "core/Application.h"

namespace mt {
namespace {

TEST(HapticPlayer, PlaysAndRecordsPresetsWhileEnabled) {
  Application app;
  auto& haptics = app.Get<HapticPlayer>();
  EXPECT_TRUE(haptics.enabled());
  haptics.PlayPreset(HapticPreset::LightImpact);
  haptics.PlayPreset(HapticPreset::Success);
  EXPECT_EQ(haptics.lastPlayed(), HapticPreset::Success);
  EXPECT_EQ(haptics.playedCount(), 2);
}

TEST(HapticPlayer, TheSwitchOffSilencesEveryPreset) {
  HapticPlayer haptics;
  haptics.PlayPreset(HapticPreset::SoftImpact);
  haptics.SetEnabled(false);
  for (auto preset : {HapticPreset::LightImpact, HapticPreset::SoftImpact, HapticPreset::HeavyImpact,
                      HapticPreset::Success}) {
    haptics.PlayPreset(preset);
  }
  // Four presets were tried while off, yet the count stays at the 1 played before.
  EXPECT_EQ(haptics.lastPlayed(), HapticPreset::SoftImpact);
  EXPECT_EQ(haptics.playedCount(), 1);
  haptics.SetEnabled(true);
  haptics.PlayPreset(HapticPreset::HeavyImpact);
  EXPECT_EQ(haptics.lastPlayed(), HapticPreset::HeavyImpact);
}

// A device backend sees exactly the presets that pass the switch.
TEST(HapticPlayer, ADeviceBackendIsDrivenOnlyWhenEnabled) {
  struct Motor : HapticPlayer {
    int pulses = 0;
    void Vibrate(HapticPreset) override { ++pulses; }
  };
  Application app;
  // Install hands back the base type; the cast is valid because a Motor was just installed.
  auto& motor = static_cast<Motor&>(app.Install<HapticPlayer>(std::make_unique<Motor>()));
  app.Get<HapticPlayer>().PlayPreset(HapticPreset::Success);
  app.Get<HapticPlayer>().SetEnabled(false);
  app.Get<HapticPlayer>().PlayPreset(HapticPreset::Success);
  EXPECT_EQ(motor.pulses, 1);
}

}  // namespace
}  // namespace mt
