#pragma once

#include "core/Component.h"
#include "core/SingleInstance.h"

namespace mergetide {

/// App-wide system settings: the frame rate, the stored vibration switch, the stored
/// no-adverts flag and the advert service's start, sign-in to the game service, and the
/// back key (which quits). A single instance that survives scene changes.
class SystemManager : public mt::Component, public mt::SingleInstance<SystemManager> {
 public:
  /// True when the stored "NoAdsVersion" is exactly 1.
  static inline bool noAds = false;

  /// Switches haptics on or off; switching on plays the success preset as a sample.
  void VibrationsOnOff(bool on);
  /// Stores the haptics switch as "Vibrations" (1 on, 0 off).
  void SaveVibrations();
  /// Starts a sign-in to the game service unless signed in already.
  void GameServicesLogin();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace mergetide
