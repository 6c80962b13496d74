/*
 * Checks the next-piece preview and the end panel without any network, using a leaderboard that
 * records what it is asked to do. The preview tests call ChangeImage directly and follow sprite
 * and scale over game time. The panel tests install the recording service before the load, end a
 * game, wait two seconds for the panel to open, and then compare its texts, layout and recorded
 * calls. Sign-in state is fixed before the load and device type before the panel opens.
 */
#include "PlaySession.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/EndGroup.h"
#include "play/PreviewNextDongle.h"
#include "services/LocalizedTextStore.h"
#include "shell/RecordingLeaderboard.h"
#include "ui/CanvasManager.h"

namespace mergetide::testing {
namespace {

using PreviewTest = PlaySession;

TEST_F(PreviewTest, ShowsTheLevelsLookAndTheSpecialPieceAsTheTwelfth) {
  PreviewNextDongle* preview = manager->previewNextDongle;
  struct Case {
    int level;
    std::size_t sprite;
  };
  // Ordinary levels index the sprite list directly, so 4 gives sprite 4, while the special level
  // 999 maps to index 11, the twelfth entry.
  for (Case c : {Case{0, 0}, Case{4, 4}, Case{999, 11}}) {
    preview->ChangeImage(c.level);
    EXPECT_EQ(preview->image->sprite(), preview->fruitSpriteList[c.sprite]) << c.level;
  }
  EXPECT_TRUE(preview->imgObj->activeSelf());
}

TEST_F(PreviewTest, EveryChangeRestartsThePopInFromNothing) {
  PreviewNextDongle* preview = manager->previewNextDongle;
  preview->ChangeImage(1);
  Seconds(0.5);
  EXPECT_EQ(preview->image->transform().localScale, mt::Vec3::One());
  preview->ChangeImage(2);
  // No frame runs between the change and this check, so ChangeImage itself must reset the scale
  // and not leave it to the next update.
  EXPECT_EQ(preview->image->transform().localScale, mt::Vec3::Zero());
  Seconds(0.2);
  // The bounds are loose so that the easing curve may change. The two waits, 0.2 s and 0.3 s, add
  // up to the same 0.5 s after which the first pop was complete.
  float halfway = preview->image->transform().localScale.x;
  EXPECT_GT(halfway, 0.2f);
  EXPECT_LT(halfway, 0.8f);
  Seconds(0.3);
  EXPECT_EQ(preview->image->transform().localScale, mt::Vec3::One());
}

/// The play scene with a recording game service, signed in when `signedIn` is set before the load.
class EndPanelTest : public PlaySession {
 protected:
  void BeforeLoad() override {
    auto service = std::make_unique<RecordingLeaderboard>();
    // The flag is read once, here, so a derived fixture must set it before calling this method.
    service->loggedIn = signedIn;
    service->rank = 42;
    // The plain pointer is taken before the move, because the unique_ptr is empty afterwards. The
    // app owns the service from then on, so the pointer must not be used once the app is gone.
    leaderboard = service.get();
    app->Install<mt::LeaderboardService>(std::move(service));
  }

  bool signedIn = false;
  RecordingLeaderboard* leaderboard = nullptr;
};

TEST_F(EndPanelTest, SignedOutTheErrorShowsAndNothingIsSubmitted) {
  manager->GameOver();
  Seconds(2);
  auto* panel = manager->endGroup->GetComponent<EndGroup>();
  ASSERT_TRUE(manager->endGroup->activeSelf());
  EXPECT_TRUE(panel->ErrorText->activeSelf());
  // Pressing the button while still signed out must change nothing: the error stays, and neither a
  // report nor a board opening is recorded.
  panel->LoginCheck(true);
  EXPECT_TRUE(panel->ErrorText->activeSelf());
  EXPECT_TRUE(leaderboard->reports.empty());
  EXPECT_EQ(leaderboard->boardsShown, 0);
}

class SignedInSessionTest : public EndPanelTest {
  void BeforeLoad() override {
    // Set ahead of the base call, which copies it into the service.
    signedIn = true;
    EndPanelTest::BeforeLoad();
  }
};

TEST_F(SignedInSessionTest, ThePanelSubmitsTheScoreAndItsButtonAlsoOpensTheBoard) {
  // The test never sets a score, so the 16 reported below comes from this level 4 piece left on
  // the board. It is placed unsimulated so that it does not fall.
  Place(4, {0, -6, 0}, false);
  manager->GameOver();
  Seconds(2);
  auto* panel = manager->endGroup->GetComponent<EndGroup>();
  ASSERT_TRUE(manager->endGroup->activeSelf());
  EXPECT_FALSE(panel->ErrorText->activeSelf());
  using Report = std::pair<long, std::string>;
  EXPECT_EQ(leaderboard->reports, (std::vector<Report>{{16, "WorldRecords"}})) << "shown once: submitted once";
  EXPECT_EQ(leaderboard->boardsShown, 0);
  const std::string label = app->Get<mt::LocalizedTextStore>().GetText("LeaderBoardText");
  ASSERT_FALSE(label.empty());
  EXPECT_EQ(panel->LoginText->gameObject().GetComponent<mt::Text>()->text(), label);

  // The panel's opening submitted without showing the board. A press does both, taking the reports
  // from 1 to 2 and the boards shown from 0 to 1.
  panel->LoginCheck(true);
  EXPECT_EQ(leaderboard->reports.size(), 2u);
  EXPECT_EQ(leaderboard->boardsShown, 1);
}

TEST_F(SignedInSessionTest, AtTheStartTheStatusLineShowsOnlineInGreenWithTheWorldRank) {
  manager->GameStart();
  EXPECT_EQ(manager->leaderBoardText->text(), "Leaderboard : Online");
  // The green is 0, 105, 20 in bytes: 105 / 255 = 0.4117647 and 20 / 255 = 0.0784314.
  EXPECT_EQ(manager->leaderBoardText->color(), (mt::Color{0, 0.4117647f, 0.078431375f, 1}));
  EXPECT_EQ(manager->leaderBoardStatus->sprite(), manager->leaderBoardSprites[0]);
  EXPECT_EQ(manager->WorldRankText->text(), "42");
}

TEST_F(EndPanelTest, TabletsGetTheRoomierLayoutWhenThePanelFirstShows) {
  auto* panel = manager->endGroup->GetComponent<EndGroup>();
  // Read before the device type changes, as the reference for the unit and for the width that
  // tablets keep.
  const mt::Vec2 phoneLogin = panel->LoginBtn->sizeDelta();
  // The tablet numbers come in units of 40 per button height; the scene's buttons are 130 high.
  const float u = panel->tabletUnit;
  EXPECT_FLOAT_EQ(u, phoneLogin.y / 40);
  // This must come before GameOver, since the layout is chosen when the panel first shows.
  CanvasManager::instance->deviceType = DeviceType::tablet;
  manager->GameOver();
  Seconds(2);
  // With buttons 130 high the unit is 130 / 40 = 3.25, so the result image becomes 416 by 104 and
  // the login button sits at 80 * 3.25 = 260.
  EXPECT_EQ(panel->ResultTextImg->sizeDelta(), (mt::Vec2{128 * u, 32 * u}));
  EXPECT_FLOAT_EQ(panel->ScoreWindow->anchoredPosition().y, 60 * u);
  EXPECT_EQ(panel->LoginBtn->sizeDelta(), (mt::Vec2{phoneLogin.x, 40 * u}));
  EXPECT_FLOAT_EQ(panel->LoginBtn->anchoredPosition().y, 80 * u);
  EXPECT_FLOAT_EQ(panel->LoginText->sizeDelta().y, 25 * u);
  EXPECT_FLOAT_EQ(panel->TryAginBtn->sizeDelta().y, 40 * u);
  EXPECT_FLOAT_EQ(panel->TryAginBtn->anchoredPosition().y, 25 * u);
  EXPECT_FLOAT_EQ(panel->TryAginText->sizeDelta().y, 25 * u);
}

TEST_F(EndPanelTest, PhonesKeepTheSceneLayout) {
  auto* panel = manager->endGroup->GetComponent<EndGroup>();
  // Both values are taken before the panel opens, so any tablet adjustment made on a phone would
  // show up as a difference.
  const mt::Vec2 result = panel->ResultTextImg->sizeDelta();
  const mt::Vec2 login = panel->LoginBtn->anchoredPosition();
  manager->GameOver();
  Seconds(2);
  EXPECT_EQ(panel->ResultTextImg->sizeDelta(), result);
  EXPECT_EQ(panel->LoginBtn->anchoredPosition(), login);
}

}  // namespace
}  // namespace mergetide::testing
