/*
 * Drives the end panel through a real HTTP leaderboard client against a fake server on loopback,
 * which is either running, refusing a submit, stopped, or started late. Each test brings the
 * sign-in to a known state, starts and ends a game, then reads the panel's labels, the server's
 * stored best or the captured trace. Requests finish some frames after they are made, so their
 * results are polled with RunUntil, while the panel's opening is waited for in game time.
 */
#include <gtest/gtest.h>

#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "play/EndGroup.h"
#include "play/OnlineSession.h"
#include "services/LocalizedTextStore.h"

namespace mergetide::testing {
namespace {

class OnlineEndPanelTest : public OnlineSession {
 protected:
  std::string Text(const char* key) { return app->Get<mt::LocalizedTextStore>().GetText(key); }
  std::string Label(mt::RectTransform* rect) { return rect->gameObject().GetComponent<mt::Text>()->text(); }
};

TEST_F(OnlineEndPanelTest, SignedInTheScoreGoesInAndTheWorldRankShows) {
  // One rival at 1000 puts the 300 submitted below in second place, which is where the expected
  // rank of 2 comes from.
  server.Seed("a", "Ann", 1000);
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));  // SystemManager signs in at start
  manager->GameStart();
  manager->score = 300;
  manager->GameOver();
  auto* panel = manager->endGroup->GetComponent<EndGroup>();
  // The submit and the rank answer take an unknown number of frames. RunUntil returns false after
  // five seconds, and the message then shows the text the panel was left with.
  ASSERT_TRUE(RunUntil([&] { return panel->rankText->text() == Text("WorldRankText") + " : 2"; }))
      << panel->rankText->text();
  EXPECT_FALSE(panel->ErrorText->activeSelf());
  EXPECT_EQ(Label(panel->LoginText), Text("LeaderBoardText"));
  EXPECT_EQ(server.PlayerById(service->localUserId()).best, 300);
  const std::string trace = mt::Trace::Captured();
  EXPECT_NE(trace.find(R"("event":"score_submitted","score":300,"ok":true,"rank":2)"), std::string::npos) << trace;
  EXPECT_NE(trace.find(R"("event":"rank_shown","rank":2)"), std::string::npos);
  Look("end-panel-online");
}

TEST_F(OnlineEndPanelTest, ARateLimitedSubmitIsTriedOnceMoreAndTheRankStillShows) {
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  server.RateLimitSubmits(1, 1);
  manager->GameStart();
  manager->score = 80;
  manager->GameOver();
  // No rival is seeded here, so the accepted 80 ranks first.
  const std::string taken = R"("event":"score_submitted","score":80,"ok":true,"rank":1)";
  ASSERT_TRUE(RunUntil([&] { return mt::Trace::Captured().find(taken) != std::string::npos; }));
  const std::string trace = mt::Trace::Captured();
  const auto refused = trace.find(R"("event":"score_submitted","score":80,"ok":false)");
  ASSERT_NE(refused, std::string::npos) << trace;
  // Trace text grows in order of events, so a smaller offset proves the refusal came before the
  // accepted second try.
  EXPECT_LT(refused, trace.find(taken));
  EXPECT_EQ(server.PlayerById(service->localUserId()).best, 80);
}

class NoServerEndPanelTest : public OnlineEndPanelTest {
  void BeforeLoad() override {
    // This has to be set before the base call, which reads it to decide whether to stop the
    // server. The service is still installed, with the URL of a server that does not answer.
    serverUp = false;
    OnlineEndPanelTest::BeforeLoad();
  }
};

TEST_F(NoServerEndPanelTest, OfflineThePanelOffersTheSignInAgainAndTheTopBarSaysOffline) {
  // Waiting for the failed login to be traced makes sure the game starts with the offline state
  // settled, not with a sign-in still under way.
  ASSERT_TRUE(RunUntil([&] { return mt::Trace::Captured().find(R"("login","ok":false)") != std::string::npos; }));
  manager->GameStart();
  EXPECT_EQ(manager->leaderBoardText->text(), Text("LeaderBoardText") + " : " + Text("OfflineText"));
  EXPECT_EQ(manager->WorldRankText->text(), Text("OfflineText"));
  manager->GameOver();
  Seconds(2);
  auto* panel = manager->endGroup->GetComponent<EndGroup>();
  ASSERT_TRUE(manager->endGroup->activeSelf());
  EXPECT_TRUE(panel->ErrorText->activeSelf());
  EXPECT_EQ(panel->ErrorText->GetComponent<mt::Text>()->text(), Text("LeaderBoardErrorText"));
  EXPECT_EQ(Label(panel->LoginText), Text("ReLoginLeaderboard"));
  EXPECT_EQ(panel->rankText->text(), "");
  // While signed out not even a failed submit may be traced, so the bare event name is searched
  // for.
  EXPECT_EQ(mt::Trace::Captured().find("score_submitted"), std::string::npos);
  Look("end-panel-offline");
}

TEST_F(NoServerEndPanelTest, AWatchedReplayShowsNoOnlineStatusAndOffersNoSignIn) {
  // It must be set before GameStart, since the status window is looked for right after the start.
  manager->showsOnlineStatus = false;  // as a playback in a window sets it
  manager->GameStart();
  Frames(1);
  EXPECT_EQ(mt::GameObject::Find("LeaderboardStatusWindow"), nullptr) << "no Offline in red over someone's game";
  EXPECT_NE(manager->WorldRankText->text(), Text("OfflineText"));
  manager->GameOver();
  Seconds(2);
  auto* panel = manager->endGroup->GetComponent<EndGroup>();
  ASSERT_TRUE(manager->endGroup->activeSelf());
  EXPECT_FALSE(panel->ErrorText->activeSelf());
  EXPECT_FALSE(panel->LoginBtn->gameObject().activeSelf()) << "no sign-in offered";
  EXPECT_TRUE(panel->TryAginBtn->gameObject().activeInHierarchy());
}

TEST_F(NoServerEndPanelTest, AServerAppearingLaterIsSignedInToAndTheNextPressSubmits) {
  ASSERT_TRUE(RunUntil([&] { return mt::Trace::Captured().find(R"("login","ok":false)") != std::string::npos; }));
  manager->GameStart();
  manager->score = 55;
  manager->GameOver();
  Seconds(2);
  auto* panel = manager->endGroup->GetComponent<EndGroup>();
  ASSERT_TRUE(panel->ErrorText->activeSelf());

  // The service was given its URL before the scene loaded, so the server has to come up on that
  // same port to be found.
  server.Start(server.port());
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));  // the retry after its wait
  // Stands for a press of the panel's button. The panel opened while signed out, so this call is
  // what sends the 55; the error hides at once, but the server's record has to be polled.
  panel->LoginCheck(true);
  EXPECT_FALSE(panel->ErrorText->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return server.PlayerById(service->localUserId()).best == 55; }));
}

}  // namespace
}  // namespace mergetide::testing
