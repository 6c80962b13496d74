#include "services/AdService.h"

#include "core/Application.h"
#include "core/Log.h"
#include "store/PreferenceStore.h"

namespace mt {

PreferenceStore& AdService::Store() { return store_ ? *store_ : Application::Current().Get<PreferenceStore>(); }

void AdService::RemoveAds(bool remove) {
  Store().SetInt(removedKey, remove ? 1 : 0);
  if (remove) HideBanner();
}

bool AdService::CanShowAds() { return Store().GetInt(removedKey, 0) == 0; }

void AdService::Initialize(std::function<void(bool)> onComplete) {
  if (!initialized_) Log::Info("AdService: started (no advert network on this platform)");
  initialized_ = true;
  if (onComplete) Application::Current().mainThread().Post([done = std::move(onComplete)] { done(true); });
}

void AdService::HideBanner() {
  if (!initialized_) return;
  bannerVisible_ = false;
}

void AdService::ShowBanner() {
  if (!initialized_ || !CanShowAds()) return;
  bannerVisible_ = true;
}

}  // namespace mt
