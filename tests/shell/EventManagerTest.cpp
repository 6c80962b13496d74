/*
 * Checks the event hub on its own and together with the sound manager. An operation on the hub
 * raises an event, and the tests attach listeners that record each raise with its argument. A
 * change of scene also reaches the sound manager, which fades the music and, for "Main", plays the
 * game-start effect. The hub's static instance and isChangingScene flag are shared by all hubs:
 * the first hub stays the instance, and while the flag is set further scene changes have no
 * effect.
 */
#include "shell/EventManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Log.h"
#include "scenes/AppSingletons.h"
#include "sound/SoundLibrary.h"
#include "sound/SoundTestScene.h"

namespace mergetide {
namespace {

/// Counts every raise of every hub event, with the arguments.
struct EventCounts {
  int gameTitleReady = 0;
  int loadingSqureTransitionComplete = 0;
  int completeChangeTopUIHeight = 0;
  int optionClose = 0;
  int changeLanguage = 0;
  // Events with an argument keep every value received, so a test can compare content and order as
  // well as number.
  std::vector<bool> loadingSqureControl;
  std::vector<std::string> changeScene;

  // The listeners hold a pointer to this object, so it must stay where it is and outlive any
  // further raise, unless the listeners are removed first.
  void Attach(EventManager& hub) {
    hub.gameTitleReady.AddListener([this] { ++gameTitleReady; });
    hub.loadingSqureTransitionComplete.AddListener([this] { ++loadingSqureTransitionComplete; });
    hub.completeChangeTopUIHeight.AddListener([this] { ++completeChangeTopUIHeight; });
    hub.optionClose.AddListener([this] { ++optionClose; });
    hub.changeLanguage.AddListener([this] { ++changeLanguage; });
    hub.loadingSqureControl.AddListener([this](bool open) { loadingSqureControl.push_back(open); });
    hub.changeScene.AddListener([this](const std::string& name) { changeScene.push_back(name); });
  }
  // Adds up the raises of all seven events; a total of 1 next to the expected event proves that no
  // other was raised.
  int Total() const {
    return gameTitleReady + loadingSqureTransitionComplete + completeChangeTopUIHeight + optionClose +
           changeLanguage + static_cast<int>(loadingSqureControl.size() + changeScene.size());
  }
};

class EventManagerTest : public testing::SoundFixture {
 protected:
  // Needs a started app. Checking the flag matters because it is static: left set by an earlier
  // run, it would make ChangeScene do nothing. A failed ASSERT here ends just this helper, not the
  // calling test.
  void LoadHubScene() {
    testing::SoundSceneSetup setup;
    setup.withHub = true;
    LoadSoundScene(setup);
    ASSERT_EQ(EventManager::instance, hub);
    ASSERT_FALSE(EventManager::isChangingScene);
  }

  /// The channels now holding the game-start clip.
  int ChannelsWithGameStart() const {
    int count = 0;
    // Effect 6 is the game-start clip; each comparison adds 1 or 0 to the count.
    for (std::size_t i = 0; i < sound->sfxPlayer.size(); ++i) count += EffectIndexOn(static_cast<int>(i)) == 6;
    return count;
  }
};

TEST_F(EventManagerTest, EachOperationRaisesOnlyItsOwnEvent) {
  struct Case {
    const char* name;
    std::function<void(EventManager&)> call;
    std::function<bool(const EventCounts&)> raised;
  };
  // ChangeScene stands last because it leaves isChangingScene set, and the clean-up after each
  // case also takes away the sound manager's own listener to that event.
  const Case cases[] = {
      {"ChangeLanguage", [](EventManager& h) { h.ChangeLanguage(); }, [](const EventCounts& c) { return c.changeLanguage == 1; }},
      {"InvokeOptionClose", [](EventManager& h) { h.InvokeOptionClose(); }, [](const EventCounts& c) { return c.optionClose == 1; }},
      {"InvokeGameTitleReady", [](EventManager& h) { h.InvokeGameTitleReady(); },
       [](const EventCounts& c) { return c.gameTitleReady == 1; }},
      {"CompleteChangeTopUIHeight", [](EventManager& h) { h.CompleteChangeTopUIHeight(); },
       [](const EventCounts& c) { return c.completeChangeTopUIHeight == 1; }},
      {"LoadingSqureTransitionComplete", [](EventManager& h) { h.LoadingSqureTransitionComplete(); },
       [](const EventCounts& c) { return c.loadingSqureTransitionComplete == 1; }},
      {"LoadingSqureControl(true)", [](EventManager& h) { h.LoadingSqureControl(true); },
       [](const EventCounts& c) { return c.loadingSqureControl == std::vector<bool>{true}; }},
      {"LoadingSqureControl(false)", [](EventManager& h) { h.LoadingSqureControl(false); },
       [](const EventCounts& c) { return c.loadingSqureControl == std::vector<bool>{false}; }},
      {"ChangeScene", [](EventManager& h) { h.ChangeScene("Somewhere"); },
       [](const EventCounts& c) { return c.changeScene == std::vector<std::string>{"Somewhere"}; }},
  };
  StartApp();
  LoadHubScene();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventCounts counts;
    counts.Attach(*hub);
    c.call(*hub);
    EXPECT_TRUE(c.raised(counts));
    EXPECT_EQ(counts.Total(), 1);
    // Forget this case's listeners before the next.
    hub->gameTitleReady.RemoveAllListeners();
    // counts dies at the end of each round, and listeners left behind would then write through a
    // dangling pointer.
    hub->loadingSqureTransitionComplete.RemoveAllListeners();
    hub->completeChangeTopUIHeight.RemoveAllListeners();
    hub->optionClose.RemoveAllListeners();
    hub->changeLanguage.RemoveAllListeners();
    hub->loadingSqureControl.RemoveAllListeners();
    hub->changeScene.RemoveAllListeners();
  }
}

TEST_F(EventManagerTest, RaisingWithoutListenersDoesNothing) {
  StartApp();
  LoadHubScene();
  hub->changeScene.RemoveAllListeners();  // the sound manager's game-start listener
  hub->ChangeLanguage();
  hub->InvokeOptionClose();
  hub->InvokeGameTitleReady();
  hub->CompleteChangeTopUIHeight();
  hub->LoadingSqureTransitionComplete();
  hub->LoadingSqureControl(true);
  hub->ChangeScene("Main");
  app->RunFrames(3);
  // "Main" would normally start this clip; with the sound manager's listener removed, nothing may
  // play it.
  EXPECT_EQ(ChannelsWithGameStart(), 0);
  for (const mt::LogEntry& entry : mt::Log::Entries()) EXPECT_EQ(entry.level, mt::LogLevel::Info) << entry.message;
}

TEST_F(EventManagerTest, ChangeSceneFadesTheMusicAndPlaysTheGameStartEffectForMain) {
  StartApp();
  LoadHubScene();
  EventCounts counts;
  counts.Attach(*hub);
  hub->ChangeScene("Main");
  EXPECT_TRUE(EventManager::isChangingScene);
  EXPECT_EQ(counts.changeScene, std::vector<std::string>{"Main"});
  // The fade begins within the call itself, before any frame has run.
  EXPECT_FALSE(sound->bgmFadeIsDone);
  EXPECT_EQ(ChannelsWithGameStart(), 1);
  // The fade takes about 1 s, or some 60 frames, so after 15 it is still under way; a volume cut
  // straight to zero would fail here.
  app->RunFrames(15);
  EXPECT_NEAR(sound->bgmPlayer->volume(), 0.3f, 1e-4f);
}

TEST_F(EventManagerTest, ASecondChangeSceneBeforeTheFirstEndsHasNoEffect) {
  // Three moments for the second request: at once, in the middle of the fade, and after the fade
  // has ended while the scene change is still pending.
  for (int framesBetween : {0, 15, 90}) {
    SCOPED_TRACE("frames between: " + std::to_string(framesBetween));
    StartApp();
    LoadHubScene();
    EventCounts counts;
    counts.Attach(*hub);

    hub->ChangeScene("Main");
    app->RunFrames(framesBetween);
    // The sound state is noted right before the extra requests, so any difference afterwards must
    // come from them.
    const float volume = sound->bgmPlayer->volume();
    const bool fadeDone = sound->bgmFadeIsDone;
    const std::vector<testing::ChannelState> channels = Channels();
    hub->ChangeScene("Main");
    // A different scene name is ignored just like a repeated one.
    hub->ChangeScene("Title");

    EXPECT_EQ(counts.changeScene, std::vector<std::string>{"Main"});
    EXPECT_EQ(Channels(), channels);
    EXPECT_EQ(sound->bgmPlayer->volume(), volume);
    EXPECT_EQ(sound->bgmFadeIsDone, fadeDone);
    EXPECT_TRUE(EventManager::isChangingScene);

    // Only the first fade runs: done about 1 s after the first request.
    app->RunFrames(std::max(0, 62 - framesBetween));
    EXPECT_TRUE(sound->bgmFadeIsDone);
    EXPECT_EQ(ChannelsWithGameStart(), 1);
    // Ends this round's app while counts is still alive, so the next round starts with a new app
    // and hub.
    app.reset();
  }
}

TEST_F(EventManagerTest, AHubInALaterSceneDestroysItselfAndLeavesTheFirstAsItWas) {
  StartApp();
  LoadHubScene();
  EventManager* first = hub;
  EventCounts counts;
  counts.Attach(*first);
  // Taken after Attach, so it includes the test's own listener as well as those set up with the
  // scene.
  const std::size_t sceneListeners = first->changeScene.ListenerCount();

  // A scene change is under way while the next scene, with its own hub, loads.
  first->ChangeScene("Later");
  ASSERT_TRUE(EventManager::isChangingScene);
  EventManager* second = nullptr;
  // The builder runs later, during the load, and writes to the local variable through its
  // reference.
  app->scenes().Register("Later", [&second](mt::Scene& scene) {
    second = scene.CreateObject("EventManager")->AddComponent<EventManager>();
  });
  app->scenes().LoadScene("Later");
  // Running one frame past loadFrames leaves the new scene active and gives the second hub time to
  // remove itself.
  app->RunFrames(app->scenes().loadFrames + 1);
  // By now second may point to a destroyed component. The check just shows that the hub was really
  // created; the pointer must not be followed.
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(app->scenes().activeScene()->name(), "Later");

  EXPECT_EQ(EventManager::instance, first);
  // Neither the making nor the removal of the second hub may reset the static state, or the change
  // under way would be forgotten.
  EXPECT_TRUE(EventManager::isChangingScene);
  // An equal count shows that the second hub left no listeners on the first and took none away.
  EXPECT_EQ(first->changeScene.ListenerCount(), sceneListeners);
  std::vector<EventManager*> hubs = mt::GameObject::FindObjectsOfType<EventManager>();
  EXPECT_EQ(hubs, std::vector<EventManager*>{first});

  // The first hub's listeners still hear everything.
  first->InvokeGameTitleReady();
  first->LoadingSqureControl(true);
  EXPECT_EQ(counts.gameTitleReady, 1);
  EXPECT_EQ(counts.loadingSqureControl, std::vector<bool>{true});
  EXPECT_EQ(counts.changeScene, std::vector<std::string>{"Later"});
}

TEST_F(EventManagerTest, TheAppSingletonsWireTheHubToTheSoundManager) {
  StartApp();
  app->scenes().Register("Title", [](mt::Scene& scene) { AppSingletons::AddTo(scene); });
  app->scenes().LoadScene("Title");
  app->RunFrames(app->scenes().loadFrames + 1);
  ASSERT_NE(EventManager::instance, nullptr);
  SoundManager* manager = SoundManager::instance;
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->bgmPlayer->clip(), SoundLibrary::Music()[0]);
  EXPECT_TRUE(manager->bgmPlayer->isPlaying());

  // The test attaches no listeners itself, so the fade and the effect that follow can only come
  // from the wiring made along with the singletons.
  EventManager::instance->ChangeScene("Main");
  EXPECT_FALSE(manager->bgmFadeIsDone);
  int gameStart = 0;
  // Counts the channels holding the game-start clip; exactly one means the effect was neither
  // missed nor played twice.
  for (mt::AudioSource* channel : manager->sfxPlayer) gameStart += channel->clip() == SoundLibrary::Effects()[6];
  EXPECT_EQ(gameStart, 1);
}

}  // namespace
}  // namespace mergetide
