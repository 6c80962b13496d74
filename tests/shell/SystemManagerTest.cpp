/*
 * Checks what the system manager sets up at start-up (haptics, adverts, frame rate, sign-in) and
 * what it does afterwards: the vibration switch, its saving and the quit on the back key. Stored
 * values and opposite starting states are put in place before LoadScene, because start-up reads
 * them there. Results are read from the application's services, and what has reached the disk from
 * a second PreferenceStore on the same dir. The first manager lives on through scene changes, so
 * later scenes work with that one.
 */
#include "shell/SystemManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "platform/store/TempDir.h"
#include "services/AdService.h"
#include "services/HapticPlayer.h"
#include "services/LeaderboardService.h"
#include "shell/RecordingLeaderboard.h"
#include "store/PreferenceStore.h"
#include "store/SecurePreferenceStore.h"

namespace mergetide {
namespace {

using mergetide::testing::RecordingLeaderboard;

/// An application on a fresh data dir with a recording game service; scenes hold just a system manager.
class SystemManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  void TearDown() override { app.reset(); }

  /// A new application on a new, empty data dir.
  void Restart() {
    // The old application must end before dir.emplace() deletes the dir it is still using.
    app.reset();
    dir.emplace();
    mt::ApplicationConfig config;
    config.seed = 3;
    config.dataDir = dir->path();
    app.emplace(config);
    auto service = std::make_unique<RecordingLeaderboard>();
    // Taken before the move, after which the application owns the service. Each Restart replaces
    // it, so a pointer kept from before must not be used.
    leaderboard = service.get();
    app->Install<mt::LeaderboardService>(std::move(service));
    mt::Log::Clear();
  }

  /// Loads a scene of that name with a system manager (and anything `extra` adds); runs until it is active.
  void LoadScene(const std::string& name = "Test", std::function<void(mt::Scene&)> extra = {}) {
    // The scene builder stays registered after this call returns, so it holds its own copy of
    // `extra`. lastMade is the manager built by this scene, even if an earlier one is still the
    // instance.
    app->scenes().Register(name, [this, extra](mt::Scene& scene) {
      lastMade = scene.CreateObject("SystemManager")->AddComponent<SystemManager>();
      if (extra) extra(scene);
    });
    app->scenes().LoadScene(name);
    // One frame more than the load takes, so that the scene is active and its manager has started.
    app->RunFrames(app->scenes().loadFrames + 1);
    ASSERT_EQ(app->scenes().activeScene()->name(), name);
  }

  mt::PreferenceStore& store() { return app->Get<mt::PreferenceStore>(); }
  mt::HapticPlayer& haptics() { return app->Get<mt::HapticPlayer>(); }
  mt::AdService& ads() { return app->Get<mt::AdService>(); }

  std::optional<mt::testing::TempDir> dir;  // outlives the application, which writes its stores on the way out
  std::optional<mt::Application> app;
  RecordingLeaderboard* leaderboard = nullptr;
  SystemManager* lastMade = nullptr;
};

TEST_F(SystemManagerTest, FirstStartSwitchesHapticsOnAndStoresItAtOnce) {
  // Off beforehand, so that only start-up can have switched them on.
  haptics().SetEnabled(false);
  ASSERT_FALSE(store().HasKey("Vibrations"));
  LoadScene();
  EXPECT_TRUE(haptics().enabled());
  EXPECT_EQ(store().GetInt("Vibrations", -1), 1);
  // A new store on the same dir sees only what has been written, so this fails if the 1 is merely
  // held in memory.
  EXPECT_EQ(mt::PreferenceStore(dir->path()).GetInt("Vibrations", -1), 1);
  // Start-up plays no haptic.
  EXPECT_EQ(haptics().playedCount(), 0);
}

TEST_F(SystemManagerTest, AStoredVibrationSwitchIsAppliedAndLeftAsStored) {
  struct Case {
    int stored;
    bool on;
  };
  // Zero means off and the other three values mean on. 2 and -1 must also stay as they are in the
  // store and not be tidied to 1.
  for (const Case c : {Case{1, true}, Case{2, true}, Case{-1, true}, Case{0, false}}) {
    SCOPED_TRACE("stored " + std::to_string(c.stored));
    Restart();
    store().SetInt("Vibrations", c.stored);
    haptics().SetEnabled(!c.on);
    LoadScene();
    EXPECT_EQ(haptics().enabled(), c.on);
    // The default 99 is none of the stored values, so a lost key cannot pass.
    EXPECT_EQ(store().GetInt("Vibrations", 99), c.stored);
  }
}

TEST_F(SystemManagerTest, OnlyANoAdsVersionOfExactlyOneSwitchesAdvertsOff) {
  struct Case {
    std::optional<int> stored;
    bool adverts;
  };
  // 2, -1 and 11 would pass a test for "not zero", and 11 also one for a leading 1; all three must
  // leave the adverts on. With nullopt the key is not written at all.
  const Case cases[] = {{std::nullopt, true}, {0, true}, {1, false}, {2, true}, {-1, true}, {11, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + (c.stored ? std::to_string(*c.stored) : std::string("none")));
    Restart();
    if (c.stored) app->Get<mt::SecurePreferenceStore>().SetInt("NoAdsVersion", *c.stored);
    ads().RemoveAds(c.adverts);  // the opposite of what start-up must leave
    LoadScene();
    EXPECT_EQ(ads().CanShowAds(), c.adverts);
    EXPECT_EQ(SystemManager::noAds, !c.adverts);
    // With adverts removed the service must not even be initialized.
    EXPECT_EQ(ads().initialized(), c.adverts);
  }
}

TEST_F(SystemManagerTest, StartUpAimsAtSixtyFramesAndSignsIn) {
  // Had the rate been 60 already, the check after the load would prove nothing.
  ASSERT_NE(mt::Time::targetFrameRate(), 60);
  LoadScene();
  EXPECT_EQ(mt::Time::targetFrameRate(), 60);
  EXPECT_EQ(leaderboard->logIns, 1);
}

TEST_F(SystemManagerTest, GameServicesLoginAsksOnlyWhileSignedOut) {
  leaderboard->loggedIn = true;
  LoadScene();
  EXPECT_EQ(leaderboard->logIns, 0);
  SystemManager::instance->GameServicesLogin();
  EXPECT_EQ(leaderboard->logIns, 0);
  // The recording service does not sign in by itself, so the test sets the state that the next
  // call sees.
  leaderboard->loggedIn = false;
  SystemManager::instance->GameServicesLogin();
  EXPECT_EQ(leaderboard->logIns, 1);
}

TEST_F(SystemManagerTest, VibrationToggleSamplesOnlyWhenOnAndIsStoredOnlyBySave) {
  LoadScene();
  SystemManager& manager = *SystemManager::instance;
  ASSERT_EQ(store().GetInt("Vibrations", -1), 1);

  manager.VibrationsOnOff(false);
  EXPECT_FALSE(haptics().enabled());
  EXPECT_EQ(haptics().playedCount(), 0);
  EXPECT_FALSE(haptics().lastPlayed().has_value());

  manager.VibrationsOnOff(true);
  EXPECT_TRUE(haptics().enabled());
  EXPECT_EQ(haptics().playedCount(), 1);
  EXPECT_EQ(haptics().lastPlayed(), mt::HapticPreset::Success);

  manager.VibrationsOnOff(false);
  // The count stays at the one sample played for switching on.
  EXPECT_EQ(haptics().playedCount(), 1);
  // Without SaveVibrations both the store and the file keep the 1 from start-up, although haptics
  // are now off.
  app->RunFrames(3);
  EXPECT_EQ(store().GetInt("Vibrations", -1), 1);
  EXPECT_EQ(mt::PreferenceStore(dir->path()).GetInt("Vibrations", -1), 1);

  manager.SaveVibrations();
  // Gives the store a frame in which to write before the file is read.
  app->RunFrame();
  EXPECT_EQ(store().GetInt("Vibrations", -1), 0);
  EXPECT_EQ(mt::PreferenceStore(dir->path()).GetInt("Vibrations", -1), 0);
}

TEST_F(SystemManagerTest, TheBackKeyQuitsInTheFrameItGoesDown) {
  LoadScene();
  mt::ScriptedInput& input = app->Get<mt::Input>().UseScriptedInput();
  app->RunFrames(5);
  // Another button first, to show that the quit depends on "Cancel" and not on just any press.
  input.PressButton("Submit");
  app->RunFrame();
  ASSERT_FALSE(app->quitRequested());

  input.PressButton("Cancel");
  app->RunFrame();
  EXPECT_TRUE(app->quitRequested());
}

TEST_F(SystemManagerTest, TheBackKeyStillQuitsAfterASceneChangeAndWhilePaused) {
  LoadScene("Title");
  SystemManager* first = SystemManager::instance;
  LoadScene("Main");
  // The manager made for "Main" gives way, so the first one has to answer the key in a scene it
  // was not made in.
  EXPECT_EQ(SystemManager::instance, first);
  mt::Time::SetTimeScale(0);  // as while a panel holds the game
  app->RunFrames(3);
  app->Get<mt::Input>().UseScriptedInput().PressButton("Cancel");
  app->RunFrame();
  EXPECT_TRUE(app->quitRequested());
}

TEST_F(SystemManagerTest, ASecondManagerInALaterSceneDoesNotRunStartUpAgain) {
  LoadScene("Title");
  SystemManager* first = SystemManager::instance;
  // Switched off but not saved: a second start-up would read the stored 1 again.
  first->VibrationsOnOff(false);
  // A second start-up would set this back to 60.
  mt::Time::SetTargetFrameRate(30);
  LoadScene("Main");
  EXPECT_EQ(SystemManager::instance, first);
  // Shows that "Main" did build a manager of its own, so the checks around it are about one that
  // gave way.
  EXPECT_NE(lastMade, first);
  EXPECT_FALSE(haptics().enabled());
  EXPECT_EQ(mt::Time::targetFrameRate(), 30);
  EXPECT_EQ(leaderboard->logIns, 1);
  EXPECT_EQ(mt::GameObject::FindObjectsOfType<SystemManager>(), std::vector<SystemManager*>{first});
}

}  // namespace
}  // namespace mergetide
