/*
 * Checks that the removal of adverts survives a restart, that initialisation reports back through
 * a later frame, and that the banner depends on both. Each test takes the service from its own
 * Application.
 */
#include "services/AdService.h"

#include <gtest/gtest.h>

#include "core/Application.h"
#include "platform/store/TempDir.h"
#include "store/PreferenceStore.h"

namespace mt {
namespace {

TEST(AdService, AdvertsAreAllowedUntilRemovedAndTheFlagIsStored) {
  // Both applications use this directory, and the scopes destroy the first before the second
  // starts, so the flag can only arrive through stored data.
  testing::TempDir dir;
  {
    Application app(ApplicationConfig{.dataDir = dir.path()});
    auto& ads = app.Get<AdService>();
    EXPECT_TRUE(ads.CanShowAds());
    ads.RemoveAds(true);
    EXPECT_FALSE(ads.CanShowAds());
    // The -1 default tells a missing key from a stored 0.
    EXPECT_EQ(app.Get<PreferenceStore>().GetInt(AdService::removedKey, -1), 1);
    app.RunFrame();
  }
  {
    Application app(ApplicationConfig{.dataDir = dir.path()});
    auto& ads = app.Get<AdService>();
    EXPECT_FALSE(ads.CanShowAds());
    ads.RemoveAds(false);
    EXPECT_TRUE(ads.CanShowAds());
    EXPECT_EQ(app.Get<PreferenceStore>().GetInt(AdService::removedKey, -1), 0);
  }
}

TEST(AdService, InitializeCompletesInALaterFrame) {
  Application app;
  auto& ads = app.Get<AdService>();
  int calls = 0;
  bool result = false;
  ads.Initialize([&](bool ok) {
    ++calls;
    result = ok;
  });
  // The service already counts as initialised here, but the callback waits for the next frame.
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(ads.initialized());
  app.RunFrame();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(result);
  ads.Initialize();  // no callback: nothing to deliver, nothing breaks
  app.RunFrame();
}

TEST(AdService, TheBannerFollowsInitialisationAndRemoval) {
  Application app;
  auto& ads = app.Get<AdService>();
  ads.ShowBanner();
  EXPECT_FALSE(ads.bannerVisible());  // not initialised yet
  ads.Initialize();
  ads.ShowBanner();
  EXPECT_TRUE(ads.bannerVisible());
  ads.HideBanner();
  EXPECT_FALSE(ads.bannerVisible());
  ads.ShowBanner();
  // Removal hides a banner already showing and also blocks later requests.
  ads.RemoveAds(true);
  EXPECT_FALSE(ads.bannerVisible());
  ads.ShowBanner();
  EXPECT_FALSE(ads.bannerVisible());
}

}  // namespace
}  // namespace mt
