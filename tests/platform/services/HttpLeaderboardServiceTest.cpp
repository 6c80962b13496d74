/*
 * Runs the HTTP leaderboard service against a fake server, with an application that pumps frames
 * and a clock moved by hand. Calls answer through callbacks while frames run, so a test starts a
 * call and then pumps until the callback or a server count shows the result. Request counts,
 * stored runs and the captured trace show what was sent and in what order. Token ends and retry
 * delays follow the hand-moved clock, while wall time only bounds the waiting.
 */
#include "services/HttpLeaderboardService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "core/Application.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "net/HttpClient.h"
#include "platform/services/FakeLeaderboardServer.h"
#include "services/ReplaySource.h"
#include "store/SecurePreferenceStore.h"

namespace mt {
namespace {

using namespace std::chrono_literals;
using testing::FakeLeaderboardServer;

// The recording of one finished game, as the game's recorder hands it out: once, for its score.
class OneReplay : public ReplaySource {
 public:
  OneReplay(long score, std::string bytes, std::string ticket = {})
      : score_(score), bytes_(std::move(bytes)), ticket_(std::move(ticket)) {}
  // A score that does not match leaves the bytes in place: a recording for 10 gives nothing for 11
  // and could still be taken for 10. On a match, exchange empties bytes_, so a second call for the
  // same score returns nullopt.
  std::optional<RecordedRun> TakeReplay(long score) override {
    if (!bytes_ || score != score_) return std::nullopt;
    return RecordedRun{*std::exchange(bytes_, std::nullopt), ticket_};
  }

 private:
  long score_;
  std::optional<std::string> bytes_;
  std::string ticket_;
};

// Replay bytes as they are: binary, with a zero byte inside.
const std::string kReplayBytes = std::string("MTRP") + '\0' + "\x01\xff\x7f the game's frames";

// Holds one application, one fake server and the service installed at the moment. The helpers turn
// the callback calls into plain return values by pumping frames.
class HttpLeaderboardServiceTest : public ::testing::Test {
 protected:
  // The log and the trace are reached through static calls, so entries from an earlier test are
  // dropped before the service can write its own.
  HttpLeaderboardServiceTest() {
    Log::Clear();
    Trace::Capture();
    Install();
  }
  ~HttpLeaderboardServiceTest() override { Trace::Close(); }

  // A fresh service on the same application (as after a restart of the game).
  HttpLeaderboardService& Install() {
    HttpLeaderboardSettings settings;
    // The address ends in a slash, while the server counts name paths such as /v1/runs, so the
    // service has to join the two without doubling the slash.
    settings.serverUrl = server.Url() + "/";
    // Either name reaches the same board, so a score sent to WorldRecords can be read back through
    // MTWorldRecords0001.
    settings.boardAliases = {{"MTWorldRecords0001", "WorldRecords"}};
    // The service reads the time through this fixture, so a test moves token ends and retries by
    // adding to now.
    settings.clock = [this] { return now; };
    // Installing destroys the previous service but keeps the application and its stores. The
    // secret and the name therefore carry over, while the sign-in and any awaited run start
    // afresh. References to the old service are invalid afterwards.
    service = &app.Install<LeaderboardService>(std::make_unique<HttpLeaderboardService>(settings));
    return *static_cast<HttpLeaderboardService*>(service);
  }
  HttpLeaderboardService& http() { return *static_cast<HttpLeaderboardService*>(service); }

  // Runs frames until `done` holds or five seconds of wall time pass.
  bool RunUntil(const std::function<bool()>& done) {
    // The deadline uses the steady clock because now stands still unless a test moves it. The
    // condition is evaluated once more for the return value, so it must have no side effects.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      app.RunFrame();
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
  // Runs frames for a moment of wall time, for checking that nothing happens.
  void RunAWhile() {
    // At least 40 times 2 ms, about 80 ms, in which an unwanted request would have time to show up
    // in the server's counts.
    for (int i = 0; i < 40; ++i) {
      app.RunFrame();
      std::this_thread::sleep_for(2ms);
    }
  }
  bool SignIn() {
    // The optional tells "no answer yet" from an answer of false. A timeout fails the expectation
    // and also returns false.
    std::optional<bool> ok;
    service->LogIn([&](bool result) { ok = result; });
    EXPECT_TRUE(RunUntil([&] { return ok.has_value(); }));
    return ok.value_or(false);
  }
  // Returns the first answer to the report. When the service tries again later, the outcome of
  // that retry has to be read from the server's counts or the trace.
  LeaderboardStatus Submit(long score) {
    std::optional<LeaderboardStatus> status;
    service->ReportScore(score, "WorldRecords", [&](const LeaderboardStatus& s) { status = s; });
    EXPECT_TRUE(RunUntil([&] { return status.has_value(); }));
    return status.value_or(LeaderboardStatus{});
  }
  std::optional<long> Rank() {
    std::optional<long> rank;
    bool failed = false;
    // A player without a score is answered through the failure callback, so nullopt covers both
    // that and a failed request. Waiting for either flag keeps a failure from running into the
    // timeout.
    service->GetPlayerRank("WorldRecords", [&](long r) { rank = r; }, [&](const LeaderboardStatus&) { failed = true; });
    EXPECT_TRUE(RunUntil([&] { return rank.has_value() || failed; }));
    return rank;
  }

  // The server and now come before app because members are destroyed in reverse order: the service
  // owned by app reads now and talks to the server until it is gone.
  FakeLeaderboardServer server;
  double now = 100;
  Application app;
  LeaderboardService* service = nullptr;
};

TEST_F(HttpLeaderboardServiceTest, FirstSignInMakesTheDeviceSecretAndTheDefaultName) {
  EXPECT_FALSE(service->IsLoggedIn());
  ASSERT_TRUE(SignIn());
  EXPECT_TRUE(service->IsLoggedIn());
  EXPECT_EQ(service->localUserId(), "p1001");
  EXPECT_EQ(service->localUserName(), "Playerp1001");
  // The default name is sent in a request of its own after the sign-in has answered, so it has to
  // be waited for.
  ASSERT_TRUE(RunUntil([&] { return server.PlayerById("p1001").name == "Playerp1001"; }));

  // 256 random bits as hex, kept in the tamper-resistant store and never in the log.
  const std::string secret = app.Get<SecurePreferenceStore>().GetString(HttpLeaderboardService::secretKey);
  // Each hex digit holds 4 bits, so 256 bits make 64 digits.
  EXPECT_EQ(secret.size(), 64u);
  EXPECT_EQ(secret.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(server.secrets().at("p1001"), secret);
  for (const LogEntry& entry : Log::Entries()) EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
  EXPECT_NE(Trace::Captured().find(R"("event":"login","ok":true)"), std::string::npos) << Trace::Captured();

  // The game started again: the same secret, the same player, the kept name.
  Install();
  ASSERT_TRUE(SignIn());
  EXPECT_EQ(service->localUserId(), "p1001");
  EXPECT_EQ(server.signIns().back()["name"], "Playerp1001");
  // The one PUT is from the first sign-in. The second start sends the kept name along with the
  // sign-in and needs no rename.
  EXPECT_EQ(server.Count("PUT /v1/players/me"), 1);
}

TEST_F(HttpLeaderboardServiceTest, TwoPlayersWhoseIdsDifferOnlyAtTheEndGetDistinctNames) {
  ASSERT_TRUE(SignIn());
  ASSERT_EQ(service->localUserId(), "p1001");
  // Another device: another secret, no name yet.
  app.Get<SecurePreferenceStore>().SetString(HttpLeaderboardService::secretKey, std::string(64, 'b'));
  app.Get<SecurePreferenceStore>().SetString(HttpLeaderboardService::nameKey, "");
  // The stored values have to change before the new service signs in, because the secret decides
  // which player the server answers with.
  Install();
  ASSERT_TRUE(SignIn());
  ASSERT_EQ(service->localUserId(), "p1002");
  EXPECT_EQ(service->localUserName(), "Playerp1002");
  EXPECT_NE(server.PlayerById("p1001").name, service->localUserName());
}

TEST_F(HttpLeaderboardServiceTest, SubmitKeepsTheBestAndReportsRankAndScore) {
  server.Seed("a", "Ann", 500);
  server.Seed("b", "Bo", 100);
  ASSERT_TRUE(SignIn());
  // 500 stands above 120 and 100 below it, which gives rank 2. The later 90 is accepted but is
  // lower than 120, so neither rank nor score moves.
  EXPECT_TRUE(Submit(120).success);
  EXPECT_NE(Trace::Captured().find(R"("event":"score_submitted","score":120,"ok":true,"rank":2)"), std::string::npos)
      << Trace::Captured();
  EXPECT_TRUE(Submit(90).success);
  EXPECT_EQ(Rank(), 2);
  std::optional<long> score;
  service->GetPlayerScore("MTWorldRecords0001", [&](long s) { score = s; });
  ASSERT_TRUE(RunUntil([&] { return score.has_value(); }));
  EXPECT_EQ(*score, 120);
}

TEST_F(HttpLeaderboardServiceTest, PlayerWithoutAScoreHasNoRankAndAScoreOfZero) {
  ASSERT_TRUE(SignIn());
  EXPECT_EQ(Rank(), std::nullopt);
  std::optional<long> score;
  // Unlike the rank, a missing score arrives through the success callback, as 0.
  service->GetPlayerScore("WorldRecords", [&](long s) { score = s; });
  ASSERT_TRUE(RunUntil([&] { return score.has_value(); }));
  EXPECT_EQ(*score, 0);
}

TEST_F(HttpLeaderboardServiceTest, RefusedTokenIsRenewedSilentlyAndTheRequestSentAgain) {
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(Submit(300).success);
  // The tokens end on the server only, so the service still takes its own for good. The rank
  // request goes out, is refused, a second sign-in follows and the request is repeated, which
  // makes two of each in the counts below.
  server.ExpireAllTokens();
  EXPECT_EQ(Rank(), 1);
  EXPECT_TRUE(service->IsLoggedIn());
  EXPECT_EQ(server.Count("POST /v1/auth/device"), 2);
  EXPECT_EQ(server.Count("GET /v1/leaderboards/WorldRecords/me"), 2);  // refused once, then answered
}

TEST_F(HttpLeaderboardServiceTest, TokenAtItsEndIsRenewedBeforeUse) {
  // Set before signing in, since the lifetime comes with the token. The clock starts at 100, so
  // the token ends at 700: at 669 there are 31 s left and at 671 only 29.
  server.SetTokenLifetime(600);
  ASSERT_TRUE(SignIn());
  now += 569;  // still 31 s left: used as it is
  ASSERT_TRUE(Submit(10).success);
  EXPECT_EQ(server.Count("POST /v1/auth/device"), 1);
  now += 2;  // inside the last 30 s: a new one first
  ASSERT_TRUE(Submit(20).success);
  EXPECT_EQ(server.Count("POST /v1/auth/device"), 2);
  EXPECT_EQ(server.Count("POST /v1/leaderboards/WorldRecords/scores"), 2);
}

TEST_F(HttpLeaderboardServiceTest, RateLimitedSubmitFailsAndIsSentOnceMoreAfterRetryAfter) {
  ASSERT_TRUE(SignIn());
  // The limit covers five submits, more than are made here, so the retry is refused too.
  server.RateLimitSubmits(5, 3);
  LeaderboardStatus status = Submit(250);
  EXPECT_FALSE(status.success);
  EXPECT_EQ(status.error, LeaderboardError::RateLimited);
  EXPECT_DOUBLE_EQ(status.retryAfterSeconds, 3);
  EXPECT_NE(Trace::Captured().find(R"("event":"score_submitted","score":250,"ok":false,"rank":0)"), std::string::npos);

  // The retry is due 3 s after the refusal: nothing may go out at 2.9 s, and the last 0.1 s
  // releases it.
  now += 2.9;
  RunAWhile();
  EXPECT_EQ(server.Count("POST /v1/leaderboards/WorldRecords/scores"), 1);
  now += 0.1;
  ASSERT_TRUE(RunUntil([&] { return server.Count("POST /v1/leaderboards/WorldRecords/scores") == 2; }));
  // Refused again: no third try.
  now += 60;
  RunAWhile();
  EXPECT_EQ(server.Count("POST /v1/leaderboards/WorldRecords/scores"), 2);

  // With the limit over, the one retry lands the score.
  server.RateLimitSubmits(1, 1);
  // The one refusal is used up by this submit, so the retry a second later gets through. Submit
  // has already returned by then, which is why the 260 is read from the server.
  EXPECT_FALSE(Submit(260).success);
  now += 1;
  ASSERT_TRUE(RunUntil([&] { return server.PlayerById("p1001").best == 260; }));
}

TEST_F(HttpLeaderboardServiceTest, WithoutAServerEverythingFailsAndSignInIsRetriedUntilOneAppears) {
  // The port is kept so that the server can come back at the address the service already holds.
  const int port = server.port();
  server.Stop();
  EXPECT_FALSE(SignIn());
  EXPECT_FALSE(service->IsLoggedIn());
  EXPECT_NE(Trace::Captured().find(R"("event":"login","ok":false)"), std::string::npos);
  EXPECT_DOUBLE_EQ(http().secondsToNextAttempt(), 2);

  LeaderboardStatus status = Submit(50);
  // Submitting and ranking need a signed-in player and fail with that reason. Loading scores needs
  // none, so it does try the server and reports a network error instead.
  EXPECT_EQ(status.error, LeaderboardError::NotLoggedIn);
  EXPECT_EQ(Rank(), std::nullopt);
  std::optional<LeaderboardPage> page;
  service->LoadScores("WorldRecords", {}, [&](const LeaderboardPage& p) { page = p; });
  ASSERT_TRUE(RunUntil([&] { return page.has_value(); }));
  EXPECT_FALSE(page->valid);
  EXPECT_EQ(page->status.error, LeaderboardError::Network);

  // The waits double: 2 s, then 4 s.
  now += 2;
  // Waiting for more than 3 s shows that the second attempt has failed and set its own delay. As
  // now stands still, the value is then exactly 4.
  ASSERT_TRUE(RunUntil([&] { return http().secondsToNextAttempt() > 3; }));
  EXPECT_DOUBLE_EQ(http().secondsToNextAttempt(), 4);

  server.Start(port);
  now += 4;
  ASSERT_TRUE(RunUntil([&] { return service->IsLoggedIn(); }));
  // Attempts made while the server was stopped never reached it, so only the successful one is
  // counted.
  EXPECT_EQ(server.Count("POST /v1/auth/device"), 1);
  EXPECT_TRUE(Submit(50).success);
}

TEST_F(HttpLeaderboardServiceTest, RequestsWaitForTheSignInAndGoOutInTheOrderMade) {
  service->LogIn();
  std::optional<long> rank;
  // No frames run between the three calls. Had the rank been asked before the score was stored, it
  // would have failed and the wait below would time out.
  service->ReportScore(70, "WorldRecords", {});
  service->GetPlayerRank("WorldRecords", [&](long r) { rank = r; });
  ASSERT_TRUE(RunUntil([&] { return rank.has_value(); }));
  EXPECT_EQ(*rank, 1);
}

TEST_F(HttpLeaderboardServiceTest, ScoresArePagedFromAnyRankAndNamesLoaded) {
  for (int i = 0; i < 120; ++i) {
    // Scores fall by one per player, so player i has rank i + 1: s0 leads with 10000 and s119 is
    // last with 9881.
    server.Seed(FakeLeaderboardServer::Numbered("s", i), FakeLeaderboardServer::Numbered("N", i), 10000 - i);
  }
  std::optional<LeaderboardPage> page;
  service->LoadScores("MTWorldRecords0001", {.from = 1, .count = 5}, [&](const LeaderboardPage& p) { page = p; });
  ASSERT_TRUE(RunUntil([&] { return page.has_value(); }));
  ASSERT_TRUE(page->valid);
  ASSERT_EQ(page->entries.size(), 5u);
  EXPECT_EQ(page->entries[0].rank, 1);
  EXPECT_EQ(page->entries[0].userId, "s0");
  EXPECT_EQ(page->entries[0].userName, "N0");
  EXPECT_EQ(page->entries[0].formattedValue, "10000");

  // Across the server's 100-row pages.
  page.reset();
  // Ranks 99 and 100 end the first page and 101 to 103 start the second, so the answer has to be
  // joined from two requests.
  service->LoadScores("WorldRecords", {.from = 99, .count = 5}, [&](const LeaderboardPage& p) { page = p; });
  ASSERT_TRUE(RunUntil([&] { return page.has_value(); }));
  ASSERT_EQ(page->entries.size(), 5u);
  EXPECT_EQ(page->entries.front().rank, 99);
  EXPECT_EQ(page->entries.back().rank, 103);

  std::optional<std::vector<UserProfile>> users;
  service->LoadUsers({"s3", "nobody", "s1"}, [&](const std::vector<UserProfile>& u) { users = u; });
  ASSERT_TRUE(RunUntil([&] { return users.has_value(); }));
  // The unknown id is left out rather than failing the call, and the others keep the order asked
  // for.
  ASSERT_EQ(users->size(), 2u);
  EXPECT_EQ((*users)[0].id, "s3");
  EXPECT_EQ((*users)[0].userName, "N3");
}

TEST_F(HttpLeaderboardServiceTest, StandingHasTheRowsAroundThePlayer) {
  for (int i = 0; i < 9; ++i) server.Seed(FakeLeaderboardServer::Numbered("s", i), "N", 1000 - 100 * i);  // 1000 .. 200
  ASSERT_TRUE(SignIn());
  ASSERT_TRUE(Submit(550).success);  // between 600 and 500: rank 6
  std::optional<LeaderboardStanding> standing;
  service->LoadPlayerStanding("WorldRecords", LeaderboardQuery::TimeSpan::Week, 2,
                              [&](const LeaderboardStanding& s) { standing = s; });
  ASSERT_TRUE(RunUntil([&] { return standing.has_value(); }));
  ASSERT_TRUE(standing->valid);
  EXPECT_EQ(standing->rank, 6);
  EXPECT_EQ(standing->score, 550);
  // Two rows on each side of rank 6 give ranks 4 to 8, with the player in the middle at index 2.
  ASSERT_EQ(standing->entries.size(), 5u);
  EXPECT_EQ(standing->entries[2].userId, "p1001");
  EXPECT_EQ(standing->entries[0].rank, 4);
}

TEST_F(HttpLeaderboardServiceTest, RenameIsKeptForLaterSignInsAndARefusalChangesNothing) {
  ASSERT_TRUE(SignIn());
  std::optional<LeaderboardStatus> status;
  service->RenameLocalUser("Mina 미나 🌊", [&](const LeaderboardStatus& s) { status = s; });
  ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
  EXPECT_TRUE(status->success);
  EXPECT_EQ(service->localUserName(), "Mina 미나 🌊");
  EXPECT_EQ(server.PlayerById("p1001").name, "Mina 미나 🌊");

  // Without the reset the wait below would end at once on the answer to the first rename.
  status.reset();
  service->RenameLocalUser("", [&](const LeaderboardStatus& s) { status = s; });
  ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
  EXPECT_EQ(status->error, LeaderboardError::Rejected);
  EXPECT_NE(status->message.find("bad_name"), std::string::npos) << status->message;
  EXPECT_EQ(service->localUserName(), "Mina 미나 🌊");

  Install();
  ASSERT_TRUE(SignIn());
  EXPECT_EQ(server.signIns().back()["name"], "Mina 미나 🌊");
}

TEST_F(HttpLeaderboardServiceTest, NoAnswerArrivesAfterTheServiceIsGone) {
  bool called = false;
  service->LogIn([&](bool) { called = true; });
  app.Install<LeaderboardService>(std::make_unique<HttpLeaderboardService>());  // replaces (destroys) it
  // The old service is destroyed, so the pointer is cleared rather than left dangling. The frames
  // that follow would deliver a late answer if one were still queued.
  service = nullptr;
  RunAWhile();
  EXPECT_FALSE(called);
}

TEST_F(HttpLeaderboardServiceTest, AGameGoesUpWithItsReplayAndIsReportedOnceTheServerHasPlayedItAgain) {
  ASSERT_TRUE(SignIn());
  // From here on the server takes a score above 0 only with a replay.
  server.SetVerifying(true);
  // Each time the service asks about the run, the server answers with the next state, so three
  // requests lead to the decision.
  server.SetRunScript({"queued", "verifying", "verified"});
  app.Install<ReplaySource>(std::make_unique<OneReplay>(640, kReplayBytes));
  int changes = 0;
  service->checkingChanged.AddListener([&] { ++changes; });

  std::optional<LeaderboardStatus> status;
  service->ReportScore(640, "MTWorldRecords0001", [&](const LeaderboardStatus& s) { status = s; });
  // Checked before any frame runs: the state must change inside ReportScore itself, not when the
  // server answers.
  EXPECT_TRUE(service->IsCheckingRun()) << "checking from the moment the game is sent";
  ASSERT_TRUE(RunUntil([&] { return status.has_value(); }));
  EXPECT_TRUE(status->success) << status->message;
  EXPECT_FALSE(service->IsCheckingRun());
  // One change when checking begins and one when the run is decided.
  EXPECT_EQ(changes, 2);

  ASSERT_EQ(server.runs().size(), 1u);
  EXPECT_EQ(server.runs()[0].bytes, kReplayBytes) << "the replay's bytes exactly as recorded";
  EXPECT_EQ(server.runs()[0].score, 640);
  EXPECT_EQ(server.Count("GET /v1/runs/run1"), 3) << "asked until decided";
  EXPECT_EQ(server.Count("POST /v1/leaderboards/WorldRecords/scores"), 0);
  const std::string trace = Trace::Captured();
  const auto verified = trace.find(R"("event":"replay_verified","ok":true,"reason":"")");
  ASSERT_NE(verified, std::string::npos);
  // The search starts at the verification entry, so the test also proves that the score is
  // reported after it.
  EXPECT_NE(trace.find(R"("event":"score_submitted","score":640,"ok":true,"rank":1)", verified), std::string::npos);
  EXPECT_EQ(Rank(), 1);

  // The recording is handed out once: the same score again is a plain submit, which this server refuses.
  LeaderboardStatus again = Submit(640);
  EXPECT_EQ(again.error, LeaderboardError::ReplayRequired);
  EXPECT_EQ(server.runs().size(), 1u);
}

TEST_F(HttpLeaderboardServiceTest, ARefusedGameIsReportedAsAFailureWithTheServersReason) {
  ASSERT_TRUE(SignIn());
  for (const char* reason : {"replay_mismatch", "version_unknown", "damaged"}) {
    SCOPED_TRACE(reason);
    // The capture starts over for each reason, so a match cannot come from an earlier round. A new
    // recording is needed too, as the last one was used up.
    Trace::Capture();
    server.SetRunScript({"verifying", "refused"}, reason);
    app.Install<ReplaySource>(std::make_unique<OneReplay>(900, kReplayBytes));
    LeaderboardStatus status = Submit(900);
    EXPECT_FALSE(status.success);
    EXPECT_EQ(status.error, LeaderboardError::RunRefused);
    EXPECT_NE(status.message.find(reason), std::string::npos) << status.message;
    const std::string trace = Trace::Captured();
    EXPECT_NE(trace.find(std::string(R"("event":"replay_verified","ok":false,"reason":")") + reason + "\""),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find(R"("event":"score_submitted","score":900,"ok":false,"rank":0)"), std::string::npos);
    EXPECT_FALSE(service->IsCheckingRun());
  }
  EXPECT_EQ(server.PlayerById("p1001").best, -1) << "nothing refused goes on the board";
  EXPECT_EQ(Rank(), std::nullopt);
}

TEST_F(HttpLeaderboardServiceTest, AScoreWithoutAReplayIsRefusedOnAVerifyingServerButAZeroIsTaken) {
  ASSERT_TRUE(SignIn());
  server.SetVerifying(true);
  LeaderboardStatus typed = Submit(4321);
  EXPECT_FALSE(typed.success);
  EXPECT_EQ(typed.error, LeaderboardError::ReplayRequired);
  EXPECT_NE(Trace::Captured().find(R"("event":"score_submitted","score":4321,"ok":false,"rank":0)"), std::string::npos);
  EXPECT_TRUE(Submit(0).success) << "a report of 0 ranks nothing above anyone";
  EXPECT_TRUE(server.runs().empty());
  // A recording for another score is not this one's.
  app.Install<ReplaySource>(std::make_unique<OneReplay>(10, kReplayBytes));
  EXPECT_EQ(Submit(11).error, LeaderboardError::ReplayRequired);
  EXPECT_TRUE(server.runs().empty());
}

TEST_F(HttpLeaderboardServiceTest, AServerWithoutRunsTakesTheGamesScoreAsAPlainSubmit) {
  ASSERT_TRUE(SignIn());
  server.SetRunsKnown(false);
  app.Install<ReplaySource>(std::make_unique<OneReplay>(150, kReplayBytes));
  LeaderboardStatus status = Submit(150);
  EXPECT_TRUE(status.success) << status.message;
  // The run is offered once, the server does not know the request, and the same score then goes
  // out as a plain submit. With no run made, there is no verification entry in the trace.
  EXPECT_EQ(server.Count("POST /v1/runs"), 1);
  EXPECT_EQ(server.Count("POST /v1/leaderboards/WorldRecords/scores"), 1);
  EXPECT_EQ(server.PlayerById("p1001").best, 150);
  EXPECT_FALSE(service->IsCheckingRun());
  EXPECT_EQ(Trace::Captured().find("replay_verified"), std::string::npos);
}

TEST_F(HttpLeaderboardServiceTest, AGameRefusedAsTheQueueIsFullIsSentOnceMoreAfterRetryAfter) {
  ASSERT_TRUE(SignIn());
  // One refusal with a wait of 4 s. OneReplay gives its bytes only once, so the service has to
  // keep them itself for the second try.
  server.RefuseRunsAsBusy(1, 4);
  app.Install<ReplaySource>(std::make_unique<OneReplay>(300, kReplayBytes));
  LeaderboardStatus status = Submit(300);
  EXPECT_FALSE(status.success);
  EXPECT_EQ(status.error, LeaderboardError::Unavailable);
  EXPECT_DOUBLE_EQ(status.retryAfterSeconds, 4);
  EXPECT_NE(Trace::Captured().find(R"("event":"score_submitted","score":300,"ok":false,"rank":0)"), std::string::npos);
  EXPECT_EQ(Trace::Captured().find("replay_verified"), std::string::npos) << "no run was made";

  now += 3.9;
  RunAWhile();
  EXPECT_EQ(server.Count("POST /v1/runs"), 1);
  now += 0.1;
  ASSERT_TRUE(RunUntil([&] {
    // The retry writes its own score entry, so the trace ends up with a failed and a successful
    // one for the same 300.
    return Trace::Captured().find(R"("event":"score_submitted","score":300,"ok":true,"rank":1)") != std::string::npos;
  }));
  EXPECT_EQ(server.PlayerById("p1001").best, 300);
  ASSERT_EQ(server.runs().size(), 1u);
  EXPECT_EQ(server.runs()[0].bytes, kReplayBytes);
  EXPECT_EQ(server.Count("POST /v1/runs"), 2);

  // Busy twice: one retry only.
  server.RefuseRunsAsBusy(2, 1);
  app.Install<ReplaySource>(std::make_unique<OneReplay>(400, kReplayBytes));
  EXPECT_FALSE(Submit(400).success);
  now += 1;
  // Two requests for the first game and two for the second make 4. Another 60 s must not add a
  // fifth.
  ASSERT_TRUE(RunUntil([&] { return server.Count("POST /v1/runs") == 4; }));
  now += 60;
  RunAWhile();
  EXPECT_EQ(server.Count("POST /v1/runs"), 4);
  EXPECT_EQ(server.PlayerById("p1001").best, 300);
}

TEST_F(HttpLeaderboardServiceTest, APendingGameOnTheServerCountsAsCheckingAndReplaysDownloadAsBytes) {
  ASSERT_TRUE(SignIn());
  server.SetRunScript({"queued"});  // never decided while the test looks
  // A first game still queued on the server, seen through /me after a restart of the game.
  app.Install<ReplaySource>(std::make_unique<OneReplay>(77, kReplayBytes));
  service->ReportScore(77, "WorldRecords", {});
  // The server has to hold the run before the service is replaced, or there would be nothing
  // pending to find.
  ASSERT_TRUE(RunUntil([&] { return server.Count("GET /v1/runs/run1") >= 1; }));
  Install();  // a fresh start of the game: it waits on nothing
  ASSERT_TRUE(SignIn());
  EXPECT_FALSE(service->IsCheckingRun());
  std::optional<LeaderboardStanding> standing;
  service->LoadPlayerStanding("WorldRecords", LeaderboardQuery::TimeSpan::AllTime, 2,
                              [&](const LeaderboardStanding& s) { standing = s; });
  ASSERT_TRUE(RunUntil([&] { return standing.has_value(); }));
  EXPECT_TRUE(standing->unranked);
  EXPECT_TRUE(standing->pending);
  EXPECT_EQ(standing->pendingScore, 77);
  // The new service sent no run itself. It learns of the waiting one from the standing's answer,
  // and that alone turns checking on.
  EXPECT_TRUE(service->IsCheckingRun());

  // Rows carry their replay's id; the replay comes down byte for byte, an unknown one fails.
  server.Seed("p7", "Seven", 5000, "run9");
  server.StoreReplay("run9", kReplayBytes);
  std::optional<LeaderboardPage> page;
  service->LoadScores("WorldRecords", {}, [&](const LeaderboardPage& p) { page = p; });
  ASSERT_TRUE(RunUntil([&] { return page.has_value(); }));
  ASSERT_FALSE(page->entries.empty());
  // The 77 is still undecided and not on the board, so the 5000 is the first row.
  EXPECT_EQ(page->entries[0].replayId, "run9");
  for (const auto& [id, ok] : std::vector<std::pair<std::string, bool>>{{"run9", true}, {"run404", false}, {"../x", false}}) {
    std::optional<std::pair<LeaderboardStatus, std::string>> got;
    // Status and bytes arrive together; for the two ids that fail, the bytes are empty.
    service->LoadReplay(id, [&](const LeaderboardStatus& s, const std::string& b) { got.emplace(s, b); });
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_EQ(got->first.success, ok) << id;
    EXPECT_EQ(got->second, ok ? kReplayBytes : std::string()) << id;
  }
}

}  // namespace
}  // namespace mt
