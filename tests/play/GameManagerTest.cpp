/*
 * Checks the course of a game: when pieces are handed out, how a held one follows the pointer,
 * when a release drops it, and what pausing does to all this. The tests step the loaded scene
 * through PlaySession, set the pointer and read the manager's public state. The thread through
 * them is lastDongle: null during the wait, set while a piece is held, and null again from the
 * drop until the next piece. Waits are counted at 60 frames to the second. The level draw is
 * tested apart, on a static function with its own random stream.
 */
#include <set>

#include "PlaySession.h"
#include "core/Layers.h"
#include "core/Random.h"
#include "core/RandomStream.h"
#include "gui/Canvas.h"
#include "gui/Image.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/PreviewNextDongle.h"
#include "render/ParticleSystem.h"
#include "scenes/PieceLooks.h"
#include "store/SecurePreferenceStore.h"

namespace mergetide::testing {
namespace {

using GameManagerTest = PlaySession;

TEST_F(GameManagerTest, FirstPieceComesOneAndAHalfSecondsAfterStartAtLevelZeroWithTheNextPreviewed) {
  manager->GameStart();
  // The wait of 1.5 s is 90 frames: nothing may be there after 89, and the piece must come on the
  // 90th.
  Frames(89);
  EXPECT_EQ(manager->lastDongle, nullptr);
  Frames(1);
  ASSERT_NE(manager->lastDongle, nullptr);
  EXPECT_EQ(manager->lastDongle->level, 0);
  EXPECT_EQ(manager->lastDongle->gameObject().name, "Dongle 1") << "the search starts one past slot 0";
  EXPECT_TRUE(manager->lastDongle->gameObject().activeSelf());

  PreviewNextDongle* preview = manager->previewNextDongle;
  int next = manager->futureDongleLevel;
  // An ordinary level is its own index into the sprite list, but the special level's picture sits
  // at slot 11, so it has to be mapped.
  std::size_t index = next == Dongle::kSpecialLevel ? 11 : static_cast<std::size_t>(next);
  EXPECT_EQ(preview->image->sprite(), preview->fruitSpriteList[index]);
}

struct DrawCase {
  int maxLevel;
  // The exact set of non-special levels that must turn up. With maxLevel 3 these are 0, 1 and 2;
  // with 7 the cap of five leaves 0 to 4; with 0 or -2 the draw still gives 0.
  std::set<int> ordinary;
};

void PrintTo(const DrawCase& c, std::ostream* out) { *out << "maxLevel " << c.maxLevel; }

class NextLevelDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(NextLevelDrawTest, OrdinaryLevelsStayBelowMaxLevelAndFiveAndOneInTenIsSpecial) {
  // A fixed seed gives the same draws on each run, so the tolerance below cannot fail by chance.
  // Of 20000 draws about 2000 should be special, and 0.01 allows 1800 to 2200.
  mt::RandomStream stream(7);
  std::set<int> seen;
  int special = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    int level = GameManager::DrawNextLevel(GetParam().maxLevel, stream);
    if (level == Dongle::kSpecialLevel) {
      ++special;
    } else {
      seen.insert(level);
    }
  }
  EXPECT_EQ(seen, GetParam().ordinary);
  EXPECT_NEAR(special / static_cast<double>(draws), 0.1, 0.01);
}

INSTANTIATE_TEST_SUITE_P(MaxLevels, NextLevelDrawTest,
                         ::testing::Values(DrawCase{0, {0}}, DrawCase{1, {0}}, DrawCase{3, {0, 1, 2}},
                                           DrawCase{7, {0, 1, 2, 3, 4}}, DrawCase{-2, {0}}));

TEST_F(GameManagerTest, TheFirstHeldFrameOnlyArmsTrackingAndDragStartsOnTheSecond) {
  StartAndWaitForFirstPiece();
  Dongle* piece = manager->lastDongle;
  HoldAt(0);
  Frames(1);
  EXPECT_TRUE(manager->isTouching);
  EXPECT_FALSE(piece->isDrag);
  Frames(1);
  EXPECT_TRUE(piece->isDrag);

  Release();
  Frames(1);
  EXPECT_EQ(manager->lastDongle, nullptr);
  EXPECT_FALSE(manager->isTouching);
  EXPECT_TRUE(piece->rigid->simulated()) << "a released piece falls";
}

TEST_F(GameManagerTest, AHeldPieceNeverLeavesTheContainer) {
  StartAndWaitForFirstPiece();
  Dongle* piece = manager->lastDongle;
  Seconds(0.3);  // the pop-in is over: the scale is the level's size
  const float s = piece->transform().localScale.x;
  ASSERT_FLOAT_EQ(s, PieceLooks::Diameter(0));
  for (float aim : {100.0f, -100.0f}) {
    HoldAt(aim);
    // The largest distance over all 90 frames is kept, so a piece that overshoots the wall and
    // then settles back fails too.
    float furthest = 0;
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      furthest = std::max(furthest, std::abs(piece->transform().position().x));
    }
    // The limit holds for the piece's edge, not its centre: the centre stops half a diameter short
    // of 4.2 on either side.
    EXPECT_NEAR(std::abs(piece->transform().position().x), 4.2f - s / 2, 1e-3f);
    EXPECT_LE(furthest, 4.2f - s / 2 + 1e-4f);
    EXPECT_NEAR(piece->transform().position().y, MainScene::hangY, 1e-3f);
  }
}

TEST_F(GameManagerTest, AReleaseOverTheUIKeepsThePieceHeldUntilTheNextReleaseOutside) {
  // A UI element over the lower left of the screen.
  mt::GameObject* canvas = mt::GameObject::Find("Canvas");
  mt::GameObject* blocker = canvas->CreateChild("Blocker");
  blocker->layer = mt::Layers::UI;
  blocker->UseTransform<mt::RectTransform>().SetLayout({0, 0}, {0.3f, 0.6f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  blocker->AddComponent<mt::Image>();

  StartAndWaitForFirstPiece();
  Dongle* piece = manager->lastDongle;
  HoldAt(1);
  Frames(10);
  ASSERT_TRUE(piece->isDrag);

  // Over the blocker, released: nothing is processed.
  input->SetPointer(ScreenAt(-4.0f), false);
  Frames(10);
  EXPECT_EQ(manager->lastDongle, piece);
  EXPECT_TRUE(piece->isDrag) << "still held, following the pointer";
  EXPECT_FALSE(piece->rigid->simulated());

  // Out in the open, still released: now it drops.
  input->SetPointer(ScreenAt(2.0f), false);
  Frames(1);
  EXPECT_EQ(manager->lastDongle, nullptr);
  EXPECT_TRUE(piece->rigid->simulated());
}

TEST_F(GameManagerTest, TheNextPieceComesTwoAndAHalfSecondsAfterTheRelease) {
  StartAndWaitForFirstPiece();
  HoldAt(0);
  Frames(5);
  Release();
  Frames(1);
  ASSERT_EQ(manager->lastDongle, nullptr);
  // One frame of the wait may already have gone by. After 2.4 s more it is still short of 2.5 s,
  // and the further 0.2 s takes it past, so the test does not depend on the exact frame.
  Seconds(2.4);
  EXPECT_EQ(manager->lastDongle, nullptr);
  Seconds(0.2);
  EXPECT_NE(manager->lastDongle, nullptr);
  EXPECT_EQ(TraceCount("piece_handed_out"), 2);
}

TEST_F(GameManagerTest, WhenEveryPieceIsInPlayTheNextIsMadeWithItsEffects) {
  const std::size_t made = manager->donglePool.size();
  // With each pooled piece active, the search finds no free one and has to make a new one. Numbers
  // start at 0, so the new piece's number equals the old pool size.
  for (Dongle* piece : manager->donglePool) piece->gameObject().SetActive(true);
  manager->GameStart();
  Seconds(1.6);
  ASSERT_EQ(manager->donglePool.size(), made + 1);
  std::string number = std::to_string(made);
  EXPECT_EQ(manager->lastDongle, manager->donglePool.back());
  EXPECT_EQ(manager->donglePool.back()->gameObject().name, "Dongle " + number);
  EXPECT_EQ(manager->effectPool.back()->gameObject().name, "Effect " + number);
  EXPECT_EQ(manager->airBubblesPool.back()->gameObject().name, "Airbubbles " + number);
  EXPECT_EQ(manager->poolCursor, 0) << "the cursor went round once and is where it was";
  // The trace gives the new piece's own place in the pool, not the cursor's.
  EXPECT_NE(mt::Trace::Captured().find("\"piece\":\"Dongle " + number + "\",\"pool\":" + number + ","),
            std::string::npos);
}

TEST_F(GameManagerTest, PausingFreezesTheTimersButTheHeldPieceStillFollows) {
  StartAndWaitForFirstPiece();
  Dongle* piece = manager->lastDongle;
  HoldAt(-2);
  Frames(30);
  manager->GamePauseAndResume();
  EXPECT_TRUE(manager->isPause);
  EXPECT_EQ(mt::Time::timeScale(), 0.0f);
  HoldAt(2);
  // The time scale is 0 here, so the piece can only get from -2 to 2 if following the pointer does
  // not depend on scaled time.
  Frames(40);
  EXPECT_NEAR(piece->transform().position().x, 2.0f, 0.01f);

  Release();
  Frames(2);
  ASSERT_EQ(manager->lastDongle, nullptr);
  const mt::Vec3 frozen = piece->transform().position();
  Frames(600);
  EXPECT_EQ(manager->lastDongle, nullptr) << "the 2.5 s wait stands still";
  EXPECT_EQ(piece->transform().position(), frozen) << "physics stands still";

  manager->GamePauseAndResume();
  EXPECT_EQ(mt::Time::timeScale(), 1.0f);
  // Hardly any of the wait had passed before the clock stopped, and the 600 paused frames did not
  // count, so nearly the full 2.5 s is still to come.
  Seconds(2.6);
  EXPECT_NE(manager->lastDongle, nullptr);
}

TEST_F(GameManagerTest, OfflineStatusShowsInRedWithNoRank) {
  manager->GameStart();
  EXPECT_EQ(manager->leaderBoardText->text(), "Leaderboard : Offline");
  EXPECT_EQ(manager->leaderBoardText->color(), (mt::Color{0.75686276f, 0.2784314f, 0.2784314f, 1}));
  EXPECT_EQ(manager->WorldRankText->text(), "Offline");
  EXPECT_EQ(manager->leaderBoardStatus->sprite(), manager->leaderBoardSprites[1]);
  EXPECT_TRUE(manager->line->activeSelf());
  EXPECT_TRUE(manager->bottom->activeSelf());
  EXPECT_FALSE(manager->startGroup->activeSelf());
}

TEST_F(GameManagerTest, TheFirstStartStoresABestScoreOfZero) {
  auto& store = app->Get<mt::SecurePreferenceStore>();
  EXPECT_TRUE(store.HasKey("MaxScore"));
  // The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store.GetInt("MaxScore", -1), 0);
  EXPECT_EQ(manager->maxScoreText->text(), "Best : 0");
}

TEST_F(GameManagerTest, TheScoreLineFollowsTheScoreEveryFrame) {
  // The score is changed directly, without a merge, so the text can only catch up through the
  // update made each frame.
  manager->score += 37;
  Frames(1);
  EXPECT_EQ(manager->scoreText->text(), "37");
}

}  // namespace
}  // namespace mergetide::testing
