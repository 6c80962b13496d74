/*
 * Plays the game scene through PlaySession and checks what pausing does to time, the panel, the
 * music and the leaderboard. Most steps go through Tap, which presses a button by name as a player
 * would, and the results are read from the manager, the sound manager and the views. A derived
 * fixture swaps in a recording leaderboard to count sign-ins and boards shown.
 */
#include "../play/PlaySession.h"
#include "../shell/RecordingLeaderboard.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "gui/RectTransform.h"
#include "sound/SoundManager.h"
#include "gui/Text.h"
#include "ui/LeaderboardView.h"
#include "ui/PausePanel.h"

namespace mergetide::testing {
namespace {

class PausePanelTest : public PlaySession {
 protected:
  // Presses and releases the pointer on the middle of a UI object, as a tap.
  void Tap(const char* objectName) {
    mt::GameObject* target = mt::GameObject::Find(objectName);
    // A failed assertion here leaves only Tap, not the calling test, which goes on with its next
    // line.
    ASSERT_NE(target, nullptr) << objectName;
    auto corners = dynamic_cast<mt::RectTransform&>(target->transform()).GetWorldCorners();
    // Corners 0 and 2 lie diagonally opposite each other, so their average is the middle of the
    // rectangle.
    mt::Vec2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    input->SetPointer(middle, true);
    Frames(1);
    input->SetPointer(middle, false);
    Frames(1);
  }
};

TEST_F(PausePanelTest, ThePauseButtonStopsTimeAndTheResumeButtonStartsIt) {
  manager->GameStart();
  Seconds(2);
  // Found by walking down from the Canvas while the game still runs, so the same pointer can be
  // checked after the panel is switched off.
  mt::GameObject* panel = mt::GameObject::Find("Canvas")->FindChild("SafeArea")->FindChild("PauseGroup");
  Tap("PauseBtn");
  EXPECT_TRUE(manager->isPause);
  EXPECT_EQ(mt::Time::timeScale(), 0.0f);
  EXPECT_TRUE(panel->activeSelf());

  Tap("ResumeBtn");
  EXPECT_FALSE(manager->isPause);
  EXPECT_EQ(mt::Time::timeScale(), 1.0f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_NE(manager->lastDongle, nullptr) << "the session goes on where it stood";
}

TEST_F(PausePanelTest, ThereIsNoPausingOnceTheGameIsOver) {
  manager->GameOver();
  Seconds(2);
  // Called directly because PauseBtn is no longer there to tap once the game is over.
  mt::GameObject::Find("Canvas")->GetComponent<PausePanel>()->Pause();
  EXPECT_FALSE(manager->isPause);
  EXPECT_EQ(mt::Time::timeScale(), 1.0f);
}

TEST_F(PausePanelTest, ThePauseButtonShowsOnlyWhileAGameRuns) {
  EXPECT_EQ(mt::GameObject::Find("PauseBtn"), nullptr) << "not before the start";
  manager->GameStart();
  Frames(1);
  EXPECT_NE(mt::GameObject::Find("PauseBtn"), nullptr);
  manager->GameOver();
  Frames(1);
  EXPECT_EQ(mt::GameObject::Find("PauseBtn"), nullptr) << "not once the game is over";
}

TEST_F(PausePanelTest, TheLeaderboardButtonOpensTheViewWithTheOfflineMessage) {
  manager->GameStart();
  Seconds(2);
  Tap("PauseBtn");
  Tap("PauseLeaderboardBtn");
  auto views = mt::GameObject::FindObjectsOfType<LeaderboardView>();
  ASSERT_EQ(views.size(), 1u);
  EXPECT_TRUE(views[0]->isOpen());
  EXPECT_EQ(views[0]->messageText->text(), "Can't connect to the leaderboard");
  EXPECT_TRUE(views[0]->messageText->gameObject().activeSelf());
  Tap("LeaderboardCloseBtn");
  EXPECT_FALSE(views[0]->isOpen());
  EXPECT_TRUE(manager->isPause) << "still paused under the view";
}

TEST_F(PausePanelTest, APauseHoldsTheSongWhereItWasAndResumingGoesOnFromThere) {
  manager->GameStart();
  Seconds(3);
  mt::AudioSource& music = *SoundManager::instance->bgmPlayer;
  ASSERT_TRUE(music.isPlaying());
  // Kept only to compare identity later: resuming must go on with this clip, not start another.
  const mt::AudioClip* song = music.clip().get();
  Tap("PauseBtn");
  const double heldAt = music.time();
  // A pause longer than the whole song.
  Seconds(music.clip()->length() + 5);
  // Exact equality is meant: had the song run on, the wait of its length plus 5 seconds would have
  // taken it past its end.
  EXPECT_EQ(music.time(), heldAt) << "the song waits while the game is paused";
  Tap("ResumeBtn");
  Seconds(2);
  EXPECT_EQ(music.clip().get(), song) << "the same song goes on";
  EXPECT_TRUE(music.isPlaying());
  EXPECT_NEAR(music.time(), heldAt + 2, 0.1);
}

TEST_F(PausePanelTest, EveryButtonOfThePauseTaps) {
  manager->GameStart();
  Seconds(2);
  // Each button is brought up by the one before it, and closing the leaderboard uncovers
  // ResumeBtn, so the order can't be changed.
  for (const char* button : {"PauseBtn", "PauseLeaderboardBtn", "LeaderboardCloseBtn", "ResumeBtn"}) {
    SCOPED_TRACE(button);
    const int taps = TraceCount("sfx_played\",\"sfx\":\"Tap");
    Tap(button);
    EXPECT_EQ(TraceCount("sfx_played\",\"sfx\":\"Tap"), taps + 1);
  }
}

class PauseSignInTest : public PausePanelTest {
 protected:
  void BeforeLoad() override {
    // The app takes ownership of the board; the raw pointer only gives the tests its counters and
    // is valid as long as the app keeps the service.
    board = static_cast<RecordingLeaderboard*>(
        &app->Install<mt::LeaderboardService>(std::make_unique<RecordingLeaderboard>()));
  }
  RecordingLeaderboard* board = nullptr;
};

TEST_F(PauseSignInTest, TheLeaderboardButtonSignsInThenAsksForTheBoard) {
  manager->GameStart();
  Seconds(2);
  Tap("PauseBtn");
  // Sign-ins made before this point, if there are any, are left out by counting from here.
  const int logIns = board->logIns;
  Tap("PauseLeaderboardBtn");
  EXPECT_EQ(board->logIns, logIns + 1);
  EXPECT_EQ(board->boardsShown, 1);
  // Set by hand, so that the next tap finds the player signed in and goes straight to the board.
  board->loggedIn = true;
  Tap("PauseLeaderboardBtn");
  EXPECT_EQ(board->logIns, logIns + 1) << "signed in: no second sign-in";
  EXPECT_EQ(board->boardsShown, 2);
}

}  // namespace
}  // namespace mergetide::testing
