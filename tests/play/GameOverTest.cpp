/*
 * Checks what follows the end of a game: the pieces in play are cashed in one by one for points, a
 * beaten best score is stored, and the end panel shows. GameOver() starts a sequence that runs
 * over many frames, so the tests let time pass and then read the manager, the store and the trace,
 * which gives the number and spacing of events. Other tests make sure that leftovers of the
 * running game, such as the wait for the next piece, a late release or an unfinished merge, do not
 * disturb pieces already back in the pool.
 */
#include "PlaySession.h"
#include "gui/Text.h"
#include "store/SecurePreferenceStore.h"

namespace mergetide::testing {
namespace {

using GameOverTest = PlaySession;

TEST_F(GameOverTest, ASecondGameOverDoesNothing) {
  manager->GameOver();
  manager->GameOver();
  Seconds(2);
  EXPECT_TRUE(manager->isGameOver);
  EXPECT_EQ(TraceCount("game_over"), 1);
  EXPECT_EQ(TraceCount("end_panel_shown"), 1);
}

TEST_F(GameOverTest, PiecesAreCashedInOneByOneAndTheEndPanelFollows) {
  manager->GameStart();
  const int levels[] = {0, 1, 2, Dongle::kSpecialLevel, 3};
  float x = -3;
  for (int level : levels) {
    Place(level, {x, -6, 0}, false);
    x += 1.5f;
  }
  Frames(1);
  std::string before = mt::Trace::Captured();
  manager->GameOver();

  // Five pieces, 0.1 s apart, then a second: the panel shows at about 1.5 s.
  Seconds(1.4);
  EXPECT_FALSE(manager->endGroup->activeSelf());
  Seconds(0.3);
  EXPECT_TRUE(manager->endGroup->activeSelf());

  // An ordinary piece is worth 2 to the power of its level, so levels 0, 1, 2 and 3 bring 15 in
  // all.
  EXPECT_EQ(static_cast<int>(manager->score), 1 + 2 + 4 + 8) << "the special piece adds nothing";
  EXPECT_EQ(TraceCount("piece_hidden"), 5);
  EXPECT_EQ(app->Get<mt::SecurePreferenceStore>().GetInt("MaxScore", -1), 15);
  EXPECT_EQ(static_cast<int>(manager->maxScore), 15);
  EXPECT_EQ(manager->subScoreText->text(), "My Score : 15");
  EXPECT_EQ(manager->bestScoreText->text(), "Best Score : 15");
  for (Dongle* piece : manager->donglePool) EXPECT_FALSE(piece->gameObject().activeSelf());
}

TEST_F(GameOverTest, HiddenPiecesLeaveOneTenthOfASecondApart) {
  for (int i = 0; i < 4; ++i) Place(1, {-3.0f + 2.0f * static_cast<float>(i), -6, 0}, false);
  Frames(1);
  mt::Trace::Capture();
  manager->GameOver();
  Seconds(1);
  // Pull the frame numbers of the hidden lines.
  std::vector<int> frames;
  std::string all = mt::Trace::Captured();
  for (std::size_t at = all.find("piece_hidden"); at != std::string::npos; at = all.find("piece_hidden", at + 1)) {
    // Goes back from the event name to the start of its own trace line. The opening text searched
    // for is 9 characters long, so skipping 9 leaves stoi at the frame number.
    std::size_t line = all.rfind("{\"frame\":", at);
    frames.push_back(std::stoi(all.substr(line + 9)));
  }
  ASSERT_EQ(frames.size(), 4u);
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 6) << "0.1 s at 60 frames a second";
}

class StoredBestTest : public PlaySession {
  // Stored before the scene loads, so the manager already starts with this best score.
  void BeforeLoad() override { app->Get<mt::SecurePreferenceStore>().SetInt("MaxScore", 5000); }
};

TEST_F(StoredBestTest, ALowerSessionLeavesTheStoredBestAndShowsIt) {
  EXPECT_EQ(manager->maxScoreText->text(), "Best : 5000");
  // A level 4 piece is worth 16, far below the stored 5000.
  Place(4, {0, -6, 0}, false);
  manager->GameOver();
  Seconds(2);
  EXPECT_EQ(app->Get<mt::SecurePreferenceStore>().GetInt("MaxScore", -1), 5000);
  EXPECT_EQ(manager->bestScoreText->text(), "Best Score : 5000");
  EXPECT_EQ(manager->subScoreText->text(), "My Score : 16");
}

TEST_F(GameOverTest, NoPieceIsHandedOutAfterTheGameOver) {
  StartAndWaitForFirstPiece();
  HoldAt(0);
  Frames(3);
  Release();
  Frames(1);
  // The drop has already begun the 2.5 s wait for the next piece. The 6 s below go well past it,
  // so a wait that outlived the game would show up as one more hand-out.
  manager->GameOver();
  int handedOut = TraceCount("piece_handed_out");
  Seconds(6);
  EXPECT_EQ(TraceCount("piece_handed_out"), handedOut);
}

TEST_F(GameOverTest, AReleaseAfterTheHeldPieceIsCashedInLeavesThatFreePieceAlone) {
  StartAndWaitForFirstPiece();
  Dongle* held = manager->lastDongle;
  HoldAt(0);
  Frames(5);
  ASSERT_TRUE(held->isDrag);
  mt::Log::Clear();
  // The pointer is still down when the game ends, so the release below arrives only after the
  // piece has been cashed in.
  manager->GameOver();
  Seconds(0.5);
  ASSERT_FALSE(held->gameObject().activeSelf()) << "cashed in and back in the pool";
  EXPECT_EQ(manager->lastDongle, nullptr);

  Release();
  Frames(2);
  EXPECT_FALSE(mt::Log::Contains(mt::LogLevel::Error, "inactive")) << "no routine started on the free piece";
  EXPECT_FALSE(held->rigid->simulated()) << "a free piece stays switched off";
}

}  // namespace
}  // namespace mergetide::testing

namespace mergetide::testing {
namespace {

TEST_F(GameOverTest, APieceThatLeftPlayBeforeItsTurnIsSkipped) {
  // Five pieces first in the list, then a pair that merges just as the game ends: the
  // absorbed one finishes sliding in (20 frames) long before its turn (0.5 s later).
  for (int i = 0; i < 5; ++i) Place(0, {-3.0f + 1.2f * static_cast<float>(i), -6, 0}, false);
  Dongle* low = Place(2, {2.5f, -6, 0}, false);
  Dongle* high = Place(2, {2.5f, -4.8f, 0}, false);
  Frames(20);
  low->rigid->SetSimulated(true);
  high->rigid->SetSimulated(true);
  // The upper piece is the one absorbed, and its flag tells that the merge has begun. The game
  // must end while it is still sliding in, so the loop stops in that very frame; the bound of 120
  // frames ends it if the pair never meets.
  for (int i = 0; i < 120 && !high->isMerge; ++i) Frames(1);
  ASSERT_TRUE(high->isMerge) << "the pair merged";
  mt::Log::Clear();
  manager->GameOver();
  Seconds(2.5);

  EXPECT_FALSE(mt::Log::Contains(mt::LogLevel::Error, "inactive"));
  EXPECT_TRUE(manager->endGroup->activeSelf());
  std::string all = mt::Trace::Captured();
  const std::string absorbed = "\"piece\":\"" + high->gameObject().name + "\"";
  std::size_t first = all.find("\"event\":\"piece_hidden\"," + absorbed);
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(all.find("\"event\":\"piece_hidden\"," + absorbed, first + 1), std::string::npos) << "hidden once";
  for (Dongle* piece : manager->donglePool) EXPECT_FALSE(piece->gameObject().activeSelf());
}

TEST_F(StoredBestTest, TheTopBarShowsANewBestAsSoonAsItIsStored) {
  manager->score = 6000;
  manager->GameOver();
  // Goes one frame at a time so as to stop in the frame of the store. A fixed longer wait would
  // also pass if the text caught up late.
  for (int i = 0; i < 240 && TraceCount("best_score_stored") == 0; ++i) Frames(1);
  ASSERT_EQ(TraceCount("best_score_stored"), 1);
  EXPECT_EQ(manager->maxScoreText->text(), "Best : 6000") << "in the frame it was stored";
}

}  // namespace
}  // namespace mergetide::testing
