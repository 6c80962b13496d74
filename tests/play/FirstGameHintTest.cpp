/*
 * Checks the drag hint for a new player: a hand that appears with the first piece, moves to show
 * the gesture and goes away at the first drop, which also stores a flag. The tests run the game
 * frame by frame through PlaySession and read the hint's hand directly. One fixture writes the
 * flag in BeforeLoad, so that its game starts with the hint already counted as shown.
 */
#include "PlaySession.h"
#include "play/FirstGameHint.h"
#include "render/SpriteRenderer.h"
#include "store/PreferenceStore.h"

namespace mergetide::testing {
namespace {

class FirstGameHintTest : public PlaySession {
 protected:
  FirstGameHint* Hint() const { return mt::GameObject::FindObjectsOfType<FirstGameHint>().front(); }
};

TEST_F(FirstGameHintTest, TheHandShowsUntilTheFirstDropAndIsThenStoredAsShown) {
  FirstGameHint* hint = Hint();
  Frames(2);
  EXPECT_FALSE(hint->hand->enabled()) << "not before a piece is handed out";
  StartAndWaitForFirstPiece();
  Frames(2);
  ASSERT_TRUE(hint->hand->enabled());
  const mt::Vec3 first = hint->hand->transform().position();
  Seconds(0.8);
  EXPECT_NE(hint->hand->transform().position().x, first.x) << "it drags";

  HoldAt(0);
  Frames(5);
  Release();
  Frames(2);
  EXPECT_FALSE(hint->hand->enabled());
  // The fallback is 0, so reading 1 proves that the drop wrote the key.
  EXPECT_EQ(app->Get<mt::PreferenceStore>().GetInt(FirstGameHint::shownKey, 0), 1);
  Seconds(3);  // the next piece comes: no hand
  ASSERT_NE(manager->lastDongle, nullptr);
  EXPECT_FALSE(hint->hand->enabled());
}

TEST_F(FirstGameHintTest, TheHandStandsStillWhilePaused) {
  FirstGameHint* hint = Hint();
  StartAndWaitForFirstPiece();
  Seconds(0.5);
  manager->GamePauseAndResume();
  // The position is taken after the pause, so a drag still running would show as a changed x.
  const mt::Vec3 at = hint->hand->transform().position();
  Frames(30);
  EXPECT_EQ(hint->hand->transform().position().x, at.x);
}

class HintAlreadyShownTest : public PlaySession {
  void BeforeLoad() override { app->Get<mt::PreferenceStore>().SetInt(FirstGameHint::shownKey, 1); }
};

TEST_F(HintAlreadyShownTest, ALaterFirstGameShowsNoHand) {
  StartAndWaitForFirstPiece();
  Frames(10);
  EXPECT_FALSE(mt::GameObject::FindObjectsOfType<FirstGameHint>().front()->hand->enabled());
}

}  // namespace
}  // namespace mergetide::testing
