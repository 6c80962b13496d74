/*
 * Clicks the two return-to-title buttons of the play scene and checks that a click hides the
 * advert banner and asks for the title. The fixture installs a counting advert service and a small
 * Title scene before the load. Clicks go through the pointer at the button's place on the screen,
 * so the panel that holds the button has to be open first. Hiding the banner and changing the
 * scene are counted apart, because a click during a running change still does the first.
 */
#include "shell/ReturnTitleButton.h"

#include <memory>

#include "../play/PlaySession.h"
#include "gui/RectTransform.h"
#include "audio/AudioSource.h"
#include "services/AdService.h"
#include "shell/EventManager.h"
#include "sound/SoundManager.h"

namespace mergetide::testing {
namespace {

// The advert service of the app, counting the banner hides it is asked for.
class CountingAds : public mt::AdService {
 public:
  int hides = 0;
  void HideBanner() override {
    ++hides;
    AdService::HideBanner();
  }
};

// The play scene, with a stand-in "Title" scene to go back to.
class ReturnTitleTest : public PlaySession {
 protected:
  void BeforeLoad() override {
    // Install returns the service as its base type, and the cast holds because the object just
    // handed over is a CountingAds. The application owns it; ads only borrows it.
    ads = static_cast<CountingAds*>(&app->Install<mt::AdService>(std::make_unique<CountingAds>()));
    app->scenes().Register("Title", [](mt::Scene& scene) { scene.CreateObject("TitleStandIn"); });
  }

  // Presses and releases the pointer on the middle of an active UI object.
  void Tap(const char* objectName) {
    mt::GameObject* target = mt::GameObject::Find(objectName);
    ASSERT_NE(target, nullptr) << objectName;
    auto corners = mt::RectTransform::Of(target)->GetWorldCorners();
    // Corners 0 and 2 are opposite each other, so their mean is the centre: (100, 40) and (300,
    // 80) give (200, 60).
    mt::Vec2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    input->SetPointer(middle, true);
    // The press needs a frame of its own, or the release would overwrite it before the application
    // had seen it.
    Frames(1);
    input->SetPointer(middle, false);
    Frames(1);
  }

  void ShowEndPanel() {
    manager->GameOver();
    // The panel opens some time after GameOver, so this waits for up to 600 frames, 10 s at 60 a
    // second.
    for (int i = 0; i < 600 && !manager->endGroup->activeSelf(); ++i) Frames(1);
    ASSERT_TRUE(manager->endGroup->activeSelf());
  }

  std::string ActiveScene() const { return app->scenes().activeScene()->name(); }

  CountingAds* ads = nullptr;
};

TEST_F(ReturnTitleTest, BackToTitleWhilePausedHidesTheBannerEachTimeAndReachesTheTitle) {
  manager->GameStart();
  Seconds(2);
  Tap("PauseBtn");
  ASSERT_EQ(mt::Time::timeScale(), 0.0f);
  // Only the difference counts, as the banner may have been hidden before the click.
  const int hidesBefore = ads->hides;

  Tap("PauseReturnTitleBtn");
  EXPECT_EQ(ads->hides, hidesBefore + 1);
  EXPECT_EQ(mt::Time::timeScale(), 1.0f) << "the accepted change lets time run for the fade and the cover";
  EXPECT_EQ(TraceCount("scene_change_asked"), 1);
  Tap("PauseReturnTitleBtn");  // a second click while the change runs
  EXPECT_EQ(ads->hides, hidesBefore + 2);
  EXPECT_EQ(TraceCount("scene_change_asked"), 1);
  EXPECT_EQ(TraceCount("scene_change_ignored"), 1);

  Seconds(5);
  EXPECT_EQ(ActiveScene(), "Title");
  EXPECT_FALSE(EventManager::isChangingScene);
  EXPECT_TRUE(SoundManager::instance->bgmPlayer->isPlaying()) << "the title music came back";
  EXPECT_NE(mt::Trace::Captured().find(R"("event":"ad_call","what":"HideBanner")"), std::string::npos);
}

TEST_F(ReturnTitleTest, TheEndPanelHasItsOwnWayBack) {
  ShowEndPanel();
  const int hidesBefore = ads->hides;
  Tap("ReturnTitleBtn");
  EXPECT_EQ(ads->hides, hidesBefore + 1);
  Seconds(5);
  EXPECT_EQ(ActiveScene(), "Title");
}

TEST_F(ReturnTitleTest, SwitchedOffAndOnAgainTheControlAnswersAClickTwice) {
  ShowEndPanel();
  auto* control = mt::GameObject::Find("ReturnTitleBtn")->GetComponent<ReturnTitleButton>();
  ASSERT_NE(control, nullptr);
  // Switching on binds the click once more and the first binding stays, so one tap runs the
  // handler twice: two hides, one accepted change and one ignored because the first is already
  // running.
  control->SetEnabled(false);
  control->SetEnabled(true);
  const int hidesBefore = ads->hides;
  Tap("ReturnTitleBtn");
  EXPECT_EQ(ads->hides, hidesBefore + 2);
  EXPECT_EQ(TraceCount("scene_change_asked"), 1);
  EXPECT_EQ(TraceCount("scene_change_ignored"), 1);
}

}  // namespace
}  // namespace mergetide::testing
