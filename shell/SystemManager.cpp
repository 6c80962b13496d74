/*
 * Applies the app-wide settings at start: frame rate, vibration, adverts and the leaderboard
 * sign-in. Start reads the stored choices and hands them to the services, which hold the live
 * state from then on. Update watches for the back key, and the remaining methods serve the options
 * and later scene loads.
 */
#include "shell/SystemManager.h"

#include "core/Application.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "input/Input.h"
#include "services/AdService.h"
#include "services/HapticPlayer.h"
#include "services/LeaderboardService.h"
#include "store/PreferenceStore.h"
#include "store/SecurePreferenceStore.h"

namespace mergetide {
namespace {
constexpr const char* kVibrationsKey = "Vibrations";
constexpr const char* kNoAdsKey = "NoAdsVersion";
}  // namespace

void SystemManager::Awake() { Claim(this); }

void SystemManager::OnDestroy() { Release(this); }

void SystemManager::Start() {
  mt::Application& app = mt::Application::Current();
  // 1. Frame rate.
  mt::Time::SetTargetFrameRate(60);

  // 2. The vibration switch, stored as on at the first start.
  mt::PreferenceStore& store = app.Get<mt::PreferenceStore>();
  mt::HapticPlayer& haptics = mt::Application::Current().Get<mt::HapticPlayer>();
  if (store.HasKey(kVibrationsKey)) {
    haptics.SetEnabled(store.GetInt(kVibrationsKey, 1) != 0);
  } else {
    haptics.SetEnabled(true);
    // SaveVibrations stores what the player reports, so the switch must be set to on first.
    SaveVibrations();
  }

  // 3-5. Adverts, unless switched off from outside.
  noAds = app.Get<mt::SecurePreferenceStore>().GetInt(kNoAdsKey, 0) == 1;
  mt::AdService& ads = mt::Application::Current().Get<mt::AdService>();
  // The choice must reach the service before CanShowAds is asked, as the answer decides whether
  // adverts are initialized at all.
  ads.RemoveAds(noAds);
  if (ads.CanShowAds()) ads.Initialize();

  // 6. Sign-in.
  GameServicesLogin();
}

void SystemManager::Update() {
  // The back key ends the app at once, in every scene.
  if (mt::Application::Current().Get<mt::Input>().GetButtonDown("Cancel")) {
    mt::Trace::Event("quit").Field("by", "Cancel");
    mt::Application::Current().Quit();
  }
}

void SystemManager::VibrationsOnOff(bool on) {
  mt::HapticPlayer& haptics = mt::Application::Current().Get<mt::HapticPlayer>();
  haptics.SetEnabled(on);
  // Switching on answers with a pulse the player can feel; switching off stays still. The choice
  // is not stored until SaveVibrations is called.
  if (haptics.enabled()) haptics.PlayPreset(mt::HapticPreset::Success);
}

void SystemManager::SaveVibrations() {
  mt::Application::Current().Get<mt::PreferenceStore>().SetInt(kVibrationsKey, mt::Application::Current().Get<mt::HapticPlayer>().enabled() ? 1 : 0);
}

void SystemManager::GameServicesLogin() {
  mt::LeaderboardService& leaderboard = mt::LeaderboardService::Current();
  // LoadingSceneManager calls this again whenever the title scene loads, so a session already
  // signed in is left alone and a missing one gets another try.
  if (!leaderboard.IsLoggedIn()) leaderboard.LogIn();
}

}  // namespace mergetide
