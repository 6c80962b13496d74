/*
 * Ends a game twice with 120 already stored as the best score, once above that best and once level
 * with it. The fixture stores the best, the manager is given a score directly instead of playing
 * for it, and the frames that follow let the end group open before the celebration is inspected.
 */
#include "PlaySession.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/NewBestCelebration.h"
#include "store/SecurePreferenceStore.h"

namespace mergetide::testing {
namespace {

class NewBestCelebrationTest : public PlaySession {
 protected:
  // SetUp calls this once the app exists but before the scene loads, so scene objects find the 120
  // from their first frame.
  void BeforeLoad() override { app->Get<mt::SecurePreferenceStore>().SetInt("MaxScore", 120); }
  NewBestCelebration* Celebration() const {
    return mt::GameObject::FindObjectsOfType<NewBestCelebration>().front();
  }
  mt::Text* Ribbon(NewBestCelebration* c) const { return c->ribbon->gameObject().GetComponentInChildren<mt::Text>(); }
};

TEST_F(NewBestCelebrationTest, ANewBestIsCelebratedWithThePreviousBestBesideIt) {
  NewBestCelebration* celebration = Celebration();
  EXPECT_EQ(celebration->previousBest(), 120);
  manager->score = 345;
  manager->GameOver();
  Seconds(1.3);
  ASSERT_TRUE(manager->endGroup->activeSelf());
  Frames(1);
  EXPECT_TRUE(celebration->celebrating());
  EXPECT_TRUE(celebration->group->activeInHierarchy());
  EXPECT_EQ(Ribbon(celebration)->text(), "New best!");
  EXPECT_EQ(celebration->previousText->text(), "120  \u2192  345");
  // The sparks fly out, then they are gone.
  const mt::Vec2 at = celebration->sparks.front()->anchoredPosition();
  // Counted from the sampled position, the spark must have moved after 0.3 s and its object must
  // be inactive after 1.5 s.
  Seconds(0.3);
  EXPECT_NE(celebration->sparks.front()->anchoredPosition().x, at.x);
  Seconds(1.2);
  EXPECT_FALSE(celebration->sparks.front()->gameObject().activeSelf());
}

TEST_F(NewBestCelebrationTest, AScoreThatOnlyEqualsTheBestIsNoNewBest) {
  NewBestCelebration* celebration = Celebration();
  // The boundary case: 120 ties the stored best, and a tie must not celebrate.
  manager->score = 120;
  manager->GameOver();
  Seconds(1.5);
  ASSERT_TRUE(manager->endGroup->activeSelf());
  EXPECT_FALSE(celebration->celebrating());
  EXPECT_FALSE(celebration->group->activeInHierarchy());
}

}  // namespace
}  // namespace mergetide::testing
