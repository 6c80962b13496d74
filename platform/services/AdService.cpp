/*
 * Keeps the adverts-removed flag in a preference store and the started and banner states in
 * memory. A banner shows only after Initialize and while the stored flag is 0; setting the flag
 * also hides it.
 */
#include "services/AdService.h"

#include "core/Application.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "store/PreferenceStore.h"

namespace mt {
namespace {
void TraceCall(const char* what) { Trace::Event("ad_call").Field("what", what); }
}  // namespace

// A store given at construction wins; otherwise the application's is looked up at each use, not
// when the service is built.
PreferenceStore& AdService::Store() { return store_ ? *store_ : Application::Current().Get<PreferenceStore>(); }

bool AdService::Allowed() { return Store().GetInt(removedKey, 0) == 0; }

void AdService::RemoveAds(bool remove) {
  TraceCall("RemoveAds");
  Store().SetInt(removedKey, remove ? 1 : 0);
  if (remove) HideBanner();
}

bool AdService::CanShowAds() {
  TraceCall("CanShowAds");
  return Allowed();
}

void AdService::Initialize(std::function<void(bool)> onComplete) {
  TraceCall("Initialize");
  if (!initialized_) Log::Info("AdService: started (no advert network on this platform)");
  initialized_ = true;
  // Posted rather than called, so the callback does not run inside Initialize. A repeated call
  // gets its answer too.
  if (onComplete) Application::Current().mainThread().Post([done = std::move(onComplete)] { done(true); });
}

void AdService::HideBanner() {
  TraceCall("HideBanner");
  if (!initialized_) return;
  bannerVisible_ = false;
}

void AdService::ShowBanner() {
  TraceCall("ShowBanner");
  if (!initialized_ || !Allowed()) return;
  bannerVisible_ = true;
}

}  // namespace mt
