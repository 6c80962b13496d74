/*
 * Steps the play scene through its frames and checks the cover and the percent readout that hide a
 * change of scene. EventManager takes the request, LoadingSceneManager shuts the cover, shows the
 * progress and opens it again, and the new scene also waits for SoundManager's music fade. Several
 * tests hold a WeakRef to the old GameManager, which turns null once its scene is gone and so
 * marks the arrival of the new one. The time scale is shared state, so the tests that set it to 0
 * put it back to 1.
 */
#include <algorithm>
#include <vector>

#include "../play/PlaySession.h"
#include "core/Time.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "shell/EventManager.h"
#include "shell/LoadingSceneManager.h"
#include "sound/SoundManager.h"
#include "ui/CanvasManager.h"

namespace mergetide::testing {
namespace {

using LoadingSceneManagerTest = PlaySession;

// The text is a number with a percent sign: for "100%" stoi stops at the sign and gives 100. Empty
// text counts as 0, since stoi would throw on it.
int Percentage(const LoadingSceneManager& loading) {
  std::string text = loading.lodaingText->text();
  return text.empty() ? 0 : std::stoi(text);
}

TEST_F(LoadingSceneManagerTest, TheFirstSceneOpensTheCoverAfterASecond) {
  LoadingSceneManager& loading = *LoadingSceneManager::instance;
  Frames(3);
  const float width = CanvasManager::instance->canvasWidth;
  // With a width of 0 a shut cover and an open one would look the same, and the comparisons below
  // would prove nothing.
  ASSERT_GT(width, 0);
  EXPECT_FLOAT_EQ(loading.squreTopRect->sizeDelta().x, width) << "the app starts with the cover closed";
  EXPECT_FLOAT_EQ(loading.squreBottomRect->sizeDelta().y, CanvasManager::instance->canvasHeight * 0.5f);
  // Together with the three frames this makes about 1.75 s: one second with the cover shut, then
  // the whole opening.
  Seconds(1.7);
  EXPECT_FLOAT_EQ(loading.squreTopRect->sizeDelta().x, 0);
  EXPECT_FLOAT_EQ(loading.squreBottomRect->sizeDelta().x, 0);
  EXPECT_TRUE(loading.squreTransitionComplete);
}

// A game paused while the cover opens (time scale 0) still sees the cover open: it would
// otherwise stay half-closed over the pause panel.
TEST_F(LoadingSceneManagerTest, TheCoverOpensWhileTheGameIsPaused) {
  LoadingSceneManager& loading = *LoadingSceneManager::instance;
  // At 1.2 s the first second is over and the cover is moving, so the pause falls in the middle of
  // the opening.
  Seconds(1.2);
  ASSERT_GT(loading.squreTopRect->sizeDelta().x, 0) << "the cover has only begun to open";
  mt::Time::SetTimeScale(0);
  // Frames still run at time scale 0 but game time stands still, so the cover has to move on
  // unscaled time.
  Seconds(1);
  EXPECT_FLOAT_EQ(loading.squreTopRect->sizeDelta().x, 0);
  EXPECT_FLOAT_EQ(loading.squreBottomRect->sizeDelta().x, 0);
  EXPECT_TRUE(loading.squreTransitionComplete);
  mt::Time::SetTimeScale(1);
}

// Paused the moment the new scene shows (the picture still shrinking, the cover still shut):
// the change still ends, so the pause panel's way back to the title is taken.
TEST_F(LoadingSceneManagerTest, AChangeOfSceneEndsWhenTheGameIsPausedAsTheSceneComesIn) {
  Seconds(2);
  mt::WeakRef<GameManager> old(manager);
  EventManager::instance->ChangeScene("Main");
  // Allows 8 s at 60 frames a second, one frame at a time. A bigger step could run past the short
  // span between the arrival of the new scene and the end of the change.
  for (int frame = 0; frame < 60 * 8 && old; ++frame) Frames(1);
  ASSERT_FALSE(old) << "the new scene came";
  ASSERT_TRUE(EventManager::isChangingScene) << "the picture is still shrinking";
  mt::Time::SetTimeScale(0);
  Seconds(2);
  EXPECT_FALSE(EventManager::isChangingScene);
  EXPECT_FLOAT_EQ(LoadingSceneManager::instance->squreTopRect->sizeDelta().x, 0) << "the cover is open";
  // If the flag were still set, this request would be traced as ignored.
  EventManager::instance->ChangeScene("Title");
  EXPECT_EQ(TraceCount("scene_change_ignored"), 0);
  mt::Time::SetTimeScale(1);
}

TEST_F(LoadingSceneManagerTest, RetryAfterTheGameOverReloadsThePlaySceneBehindTheCover) {
  Seconds(2);
  // The hub and the sound manager must be the same objects after the reload, while the GameManager
  // must be a new one.
  EventManager* hub = EventManager::instance;
  SoundManager* sound = SoundManager::instance;
  mt::WeakRef<GameManager> old(manager);
  manager->GameOver();
  Seconds(2);
  ASSERT_TRUE(manager->endGroup->activeSelf());

  manager->Reset();
  EXPECT_TRUE(EventManager::isChangingScene);
  Seconds(6);
  EXPECT_FALSE(old) << "the old controller went with its scene";
  auto managers = mt::GameObject::FindObjectsOfType<GameManager>();
  ASSERT_EQ(managers.size(), 1u);
  EXPECT_FALSE(managers.front()->isGameOver);
  EXPECT_TRUE(managers.front()->startGroup->activeSelf());
  EXPECT_EQ(EventManager::instance, hub);
  EXPECT_EQ(SoundManager::instance, sound);
  EXPECT_FALSE(EventManager::isChangingScene);
  EXPECT_FLOAT_EQ(LoadingSceneManager::instance->squreTopRect->sizeDelta().x, 0) << "the cover is open again";
  EXPECT_EQ(LoadingSceneManager::instance->lodaingText->text(), "100%");
  EXPECT_EQ(TraceCount("scene_change_asked"), 1);
}

TEST_F(LoadingSceneManagerTest, TheReadoutStopsAtAHundredUntilTheMusicHasFaded) {
  Seconds(2);
  SoundManager::instance->bgmFadeTime = 5;  // a long fade: the readout gets to 100 % first
  LoadingSceneManager& loading = *LoadingSceneManager::instance;
  mt::WeakRef<GameManager> old(manager);
  EventManager::instance->ChangeScene("Main");
  int highest = 0;
  bool heldAtHundred = false;
  for (int frame = 0; frame < 60 * 8 && old; ++frame) {
    Frames(1);
    highest = std::max(highest, Percentage(loading));
    // All the conditions must hold in the same frame. The old manager is asked for again because
    // Frames(1) may just have brought in the new scene.
    if (Percentage(loading) == 100 && !SoundManager::instance->bgmFadeIsDone && old) heldAtHundred = true;
  }
  EXPECT_FALSE(old) << "the new scene came once the fade was done";
  EXPECT_TRUE(heldAtHundred);
  EXPECT_EQ(highest, 100);
}

TEST_F(LoadingSceneManagerTest, EveryLoadReadsFromZeroAndNeverFalls) {
  Seconds(2);
  LoadingSceneManager& loading = *LoadingSceneManager::instance;
  for (int change = 0; change < 2; ++change) {
    SCOPED_TRACE("change " + std::to_string(change));
    // Looked up in each round, since the fixture's manager goes away with the first change.
    mt::WeakRef<GameManager> old(mt::GameObject::FindObjectsOfType<GameManager>().front());
    EventManager::instance->ChangeScene("Main");
    std::vector<int> shown;
    for (int frame = 0; frame < 60 * 8 && old; ++frame) {
      Frames(1);
      // The readout shows from the cover's close until the new scene comes in.
      if (loading.loadingUI->activeSelf() && loading.lodaingText->transform().localScale.x > 0) {
        shown.push_back(Percentage(loading));
      }
    }
    ASSERT_FALSE(shown.empty());
    // In the second round this shows that the readout went back from the 100 of the first load.
    EXPECT_EQ(shown.front(), 0);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_EQ(shown.back(), 100);
    // Gives the cover time to open and the change time to end, as a request made before that would
    // be ignored.
    Seconds(3);
  }
}

// The length the picture list is cut to, and the index in the full list of the picture that must
// then show.
struct FruitCase {
  std::size_t sprites;
  std::size_t shown;
};

TEST_F(LoadingSceneManagerTest, TheLastPictureIsNeverChosen) {
  LoadingSceneManager& loading = *LoadingSceneManager::instance;
  // A copy, because each case cuts the manager's own list down from the full set.
  auto all = loading.fruitImgList;
  // Of two pictures the last is left out, so only index 0 remains. With a single picture there is
  // none before the last, and index 0 is still shown.
  for (FruitCase c : {FruitCase{2, 0}, FruitCase{1, 0}}) {
    loading.fruitImgList.assign(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.sprites));
    for (int round = 0; round < 2; ++round) {
      // Cleared by hand so that the request is taken even if the change before it has not ended.
      EventManager::isChangingScene = false;
      EventManager::instance->ChangeScene("Main");
      Seconds(5);
      EXPECT_EQ(loading.fruit->gameObject().GetComponent<mt::Image>()->sprite(), all[c.shown]) << c.sprites;
    }
  }
}

}  // namespace
}  // namespace mergetide::testing
