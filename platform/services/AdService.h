#pragma once

#include <functional>

#include "core/Subsystem.h"

namespace mt {

class PreferenceStore;

/// The advert service as the game sees it. This form talks to no network: it keeps its
/// own "adverts removed" flag in the plain preference store (key "AdsRemoved", 1 or 0),
/// becomes initialised when asked and tracks whether a banner would be shown. An advert
/// network backend derives from it. Reach it with Application::Current().Get<AdService>().
/// Every call is traced as "ad_call" with the operation's name in "what".
class AdService : public Subsystem {
 public:
  /// The plain store key of the service's own flag.
  static constexpr const char* removedKey = "AdsRemoved";

  /// Uses the application's PreferenceStore.
  AdService() = default;
  /// Uses `store` (which must outlive the service).
  explicit AdService(PreferenceStore& store) : store_(&store) {}

  /// Stores the flag (1 for true, 0 for false); with true also hides the banner.
  virtual void RemoveAds(bool remove);
  /// True when the stored flag is absent or 0.
  virtual bool CanShowAds();
  /// Starts the service; `onComplete` (if any) gets true on the game thread in a later frame.
  virtual void Initialize(std::function<void(bool)> onComplete = {});
  /// Hides the banner if one is shown; nothing while the service is not initialised.
  virtual void HideBanner();
  /// Shows the banner when the service is initialised and adverts are allowed.
  virtual void ShowBanner();

  /// True once Initialize was called.
  bool initialized() const { return initialized_; }
  /// True while a banner is shown.
  bool bannerVisible() const { return bannerVisible_; }

 private:
  PreferenceStore& Store();
  bool Allowed();

  PreferenceStore* store_ = nullptr;
  bool initialized_ = false;
  bool bannerVisible_ = false;
};

}  // namespace mt
