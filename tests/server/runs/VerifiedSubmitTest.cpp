#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/replay/ReplayCodec.h"
#include "TestServices.h"
#include "http/ApiClient.h"
#include "runs/RecordedReplay.h"
#include "runs/StretchedReplay.h"

namespace mtserver {
namespace {

using nlohmann::json;

// Uploads, run states and replays over HTTP, against a whole server in this process whose
// replay checks run in the real server program.
class VerifiedSubmitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const RecordedReplay::Game& game = RecordedReplay::Get();
    ASSERT_FALSE(game.bytes.empty()) << "the game did not record its replay";
    bytes = game.bytes;
    score = game.score;
    mergetide::Replay replay;
    std::string problem;
    ASSERT_TRUE(mergetide::ReplayCodec::Decode(bytes, replay, problem)) << problem;
    handOutSeed = replay.handOutSeed;
  }

  // Starts a server on `dir` with these replay settings (and no abuse limits), its tickets
  // dealing the recorded game's pieces (`dealsTheRecordedGame` false: each ticket its own).
  ServerConfig Config(bool verify = true, std::size_t workers = 4, std::size_t queue = 64,
                      bool dealsTheRecordedGame = true) const {
    ServerConfig config;
    config.limits = AbuseSettings{0, 0, 0, 0, 0};
    config.verify = verify;
    config.verifyWorkers = workers;
    config.verifyQueue = queue;
    if (dealsTheRecordedGame) config.fixedHandOutSeedForTests = handOutSeed;
    return config;
  }

  // A fresh ticket of the player with `token` (POST /v1/runs/tickets); "" when refused.
  static std::string TicketFor(const TestServer& server, const std::string& token,
                               const std::string& board = "WorldRecords") {
    ApiAnswer answer = ApiClient(server).Call("POST", "/v1/runs/tickets", json{{"board", board}}.dump(), token);
    if (answer.status != 200 || !answer.body.contains("ticket")) return "";
    return answer.body["ticket"].get<std::string>();
  }

  // The recorded game as if it had been dealt with `ticket` (then `change`d), encoded again.
  std::string Dealt(const std::string& ticket, void (*change)(mergetide::Replay&) = nullptr) const {
    mergetide::Replay replay;
    std::string problem;
    EXPECT_TRUE(mergetide::ReplayCodec::Decode(bytes, replay, problem)) << problem;
    replay.ticket = ticket;
    if (change) change(replay);
    return mergetide::ReplayCodec::Encode(replay);
  }

  // POST /v1/runs with `body` as the replay, and `ticket` when given.
  static ApiAnswer Upload(const TestServer& server, const std::string& token, std::int64_t claimed,
                          const std::string& body, const std::string& ticket = "",
                          const std::string& board = "WorldRecords") {
    auto client = server.Client();
    std::string path = "/v1/runs?board=" + board + "&score=" + std::to_string(claimed);
    if (!ticket.empty()) path += "&ticket=" + ticket;
    auto result = client->Post(path.c_str(), {{"Authorization", "Bearer " + token}}, body, "application/octet-stream");
    ApiAnswer answer;
    if (!result) return answer;
    answer.status = result->status;
    answer.body = json::parse(result->body, nullptr, false);
    answer.retryAfter = result->get_header_value("Retry-After");
    return answer;
  }

  // Asks for the run until it is decided (at most 80 long-polls of 5 s, well within the
  // client's 10 s read timeout); its last answer.
  static ApiAnswer Decided(const TestServer& server, const std::string& token, const std::string& runId) {
    ApiClient api(server);
    ApiAnswer answer;
    for (int i = 0; i < 80; ++i) {
      answer = api.Call("GET", "/v1/runs/" + runId + "?wait=5", {}, token);
      if (answer.status != 200) return answer;
      const std::string status = answer.body["status"].get<std::string>();
      if (status == "verified" || status == "refused") return answer;
    }
    return answer;
  }

  static json Board(const TestServer& server) {
    return ApiClient(server).Call("GET", "/v1/leaderboards/WorldRecords").body["entries"];
  }

  // An upload of the recorded game dealt with a fresh ticket of `token`'s player; its answer.
  ApiAnswer UploadDealt(const TestServer& server, const std::string& token, std::int64_t claimed) const {
    const std::string ticket = TicketFor(server, token);
    return Upload(server, token, claimed, Dealt(ticket), ticket);
  }

  TempDir dir;
  std::string bytes;
  std::int64_t score = 0;
  std::uint64_t handOutSeed = 0;
};

TEST_F(VerifiedSubmitTest, AnUploadedGameIsPlayedAgainThenRankedWithItsReplay) {
  TestServer server(dir / "data", Config());
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  PlayerId id = 0;
  const std::string token = api.TokenFor("ann", "Ann", &id);

  const std::string ticket = TicketFor(server, token);
  ASSERT_EQ(ticket.size(), 32u);
  const std::string dealt = Dealt(ticket);
  ApiAnswer queued = Upload(server, token, score, dealt, ticket);
  ASSERT_EQ(queued.status, 202) << queued.body;
  EXPECT_EQ(queued.body["status"], "queued");
  const std::string runId = queued.body["run_id"].get<std::string>();
  // Still being checked: the player sees it as pending; the board does not have it yet.
  ApiAnswer me = api.Call("GET", "/v1/leaderboards/WorldRecords/me", {}, token);
  EXPECT_EQ(me.body["pending"], (json{{"run_id", runId}, {"score", score}})) << me.body;
  EXPECT_TRUE(Board(server).empty());

  ApiAnswer decided = Decided(server, token, runId);
  ASSERT_EQ(decided.status, 200);
  EXPECT_EQ(decided.body["status"], "verified") << decided.body;
  EXPECT_EQ(decided.body["reason"], nullptr);
  EXPECT_EQ(decided.body["score"], score);
  EXPECT_EQ(decided.body["best"], score);
  EXPECT_EQ(decided.body["rank"], 1);
  EXPECT_EQ(decided.body["improved"], true);

  const json rows = Board(server);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["player_id"], id);
  EXPECT_EQ(rows[0]["score"], score);
  EXPECT_EQ(rows[0]["replay_id"], runId);
  me = api.Call("GET", "/v1/leaderboards/WorldRecords/me", {}, token);
  EXPECT_EQ(me.body["pending"], nullptr);
  EXPECT_EQ(me.body["replay_id"], runId);
  EXPECT_EQ(me.body["entries"][0]["replay_id"], runId);

  // The replay is anyone's to download, byte for byte; the web board links it.
  auto client = server.Client();
  auto replay = client->Get(("/v1/replays/" + runId).c_str());
  ASSERT_TRUE(replay);
  EXPECT_EQ(replay->status, 200);
  EXPECT_EQ(replay->get_header_value("Content-Type"), "application/octet-stream");
  EXPECT_TRUE(replay->body == dealt);
  auto page = client->Get("/");
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("href=\"/v1/replays/" + runId + "\""), std::string::npos);
  auto player = client->Get(("/p/" + std::to_string(id)).c_str());
  ASSERT_TRUE(player);
  EXPECT_NE(player->body.find("href=\"/v1/replays/" + runId + "\""), std::string::npos);
}

TEST_F(VerifiedSubmitTest, TamperedGamesAreRefusedWithTheirReasonAndRankNothing) {
  // Each case's body, made for the ticket its upload comes with.
  struct Case {
    const char* what;
    std::function<std::string(const std::string& ticket)> body;
    std::int64_t claimed;
    const char* reason;
  };
  auto dealtThen = [this](void (*change)(mergetide::Replay&)) {
    return [this, change](const std::string& ticket) { return Dealt(ticket, change); };
  };
  const std::vector<Case> cases = {
      // One pointer sample moved while a piece was held, the file made whole again: the piece
      // falls elsewhere and the game ends otherwise.
      {"a pointer sample moved", dealtThen([](mergetide::Replay& r) {
         for (std::size_t i = static_cast<std::size_t>(r.leadIn) + 1; i + 1 < r.frames.size(); ++i) {
           if (r.frames[i].held && !r.frames[i + 1].held) {
             r.frames[i].pointer.x += 90;
             r.frames[i + 1].pointer.x += 90;
             return;
           }
         }
       }),
       score, "replay_mismatch"},
      {"frames cut off", dealtThen([](mergetide::Replay& r) { r.frames.resize(r.frames.size() - 120); }), score,
       "replay_mismatch"},
      {"a score one more than the game's", dealtThen(nullptr), score + 1, "replay_mismatch"},
      {"another build", dealtThen([](mergetide::Replay& r) { r.buildId = "0.0.1 0123456789ab GNU-1 x86_64 Release []"; }),
       score, "version_unknown"},
      {"a byte changed under the checksum",
       [this](const std::string& ticket) {
         std::string flipped = Dealt(ticket);
         flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
         return flipped;
       },
       score, "damaged"},
      {"not a replay", [](const std::string&) { return std::string("not a replay at all"); }, score, "damaged"},
  };
  TestServer server(dir / "data", Config());
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  const std::string token = api.TokenFor("cheat", "Cheat");
  std::vector<std::string> runs;
  for (const Case& c : cases) {
    const std::string ticket = TicketFor(server, token);
    ApiAnswer queued = Upload(server, token, c.claimed, c.body(ticket), ticket);
    ASSERT_EQ(queued.status, 202) << c.what;
    runs.push_back(queued.body["run_id"].get<std::string>());
  }
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ApiAnswer decided = Decided(server, token, runs[i]);
    EXPECT_EQ(decided.body["status"], "refused") << cases[i].what << ": " << decided.body;
    EXPECT_EQ(decided.body["reason"], cases[i].reason) << cases[i].what;
    EXPECT_FALSE(decided.body.contains("rank")) << cases[i].what;
    // A refused run's replay is not public.
    EXPECT_EQ(api.Call("GET", "/v1/replays/" + runs[i]).status, 404) << cases[i].what;
  }
  EXPECT_TRUE(Board(server).empty());
  EXPECT_EQ(api.Call("GET", "/v1/leaderboards/WorldRecords/me", {}, token).body["pending"], nullptr);
}

TEST_F(VerifiedSubmitTest, ADownloadedReplayUploadedByAnyoneElseIsRefusedAsNotTheirs) {
  TestServer server(dir / "data", Config());
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  PlayerId annId = 0;
  const std::string ann = api.TokenFor("ann", "Ann", &annId);
  const std::string annTicket = TicketFor(server, ann);
  ApiAnswer queued = Upload(server, ann, score, Dealt(annTicket), annTicket);
  ASSERT_EQ(queued.status, 202) << queued.body;
  const std::string runId = queued.body["run_id"].get<std::string>();
  ASSERT_EQ(Decided(server, ann, runId).body["status"], "verified");
  auto download = server.Client()->Get(("/v1/replays/" + runId).c_str());
  ASSERT_TRUE(download && download->status == 200);
  const std::string stolen = download->body;

  for (const char* thief : {"bob", "carol"}) {
    SCOPED_TRACE(thief);
    const std::string token = api.TokenFor(thief, thief);
    // Under the ticket it was dealt with, which is Ann's: refused at once.
    ApiAnswer asAnns = Upload(server, token, score, stolen, annTicket);
    EXPECT_EQ(asAnns.status, 403);
    EXPECT_EQ(asAnns.body["error"], "ticket_not_yours");
    // Under a ticket of the thief's own: the replay carries Ann's, so the check refuses it.
    const std::string own = TicketFor(server, token);
    ApiAnswer asOwn = Upload(server, token, score, stolen, own);
    ASSERT_EQ(asOwn.status, 202) << asOwn.body;
    const ApiAnswer decided = Decided(server, token, asOwn.body["run_id"].get<std::string>());
    EXPECT_EQ(decided.body["status"], "refused");
    EXPECT_EQ(decided.body["reason"], "ticket_not_yours");
    // Without a ticket at all, a verifying server takes no run.
    ApiAnswer bare = Upload(server, token, score, stolen);
    EXPECT_EQ(bare.status, 422);
    EXPECT_EQ(bare.body["error"], "ticket_unknown");
  }
  const json rows = Board(server);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["player_id"], annId);
}

TEST_F(VerifiedSubmitTest, AReplayRewrittenUnderTheThiefsOwnTicketPlaysAnotherDealAndIsRefused) {
  // Tickets that each deal their own pieces, as on any real server.
  TestServer server(dir / "data", Config(true, 4, 64, false));
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  const std::string token = api.TokenFor("bob", "Bob");
  const std::string ticket = TicketFor(server, token);
  ApiAnswer queued = Upload(server, token, score, Dealt(ticket), ticket);
  ASSERT_EQ(queued.status, 202) << queued.body;
  EXPECT_EQ(Decided(server, token, queued.body["run_id"].get<std::string>()).body["reason"], "replay_mismatch");
  EXPECT_TRUE(Board(server).empty());
}

TEST_F(VerifiedSubmitTest, AReplayNoHonestGameMakesIsRefusedWithoutBeingPlayed) {
  struct Case {
    const char* what;
    double seconds;
    double dropEvery;
  };
  // Two million idle frames with the lead-in (9.3 hours, the most a replay file holds), and one
  // second over four hours with a drop every 20 minutes.
  const std::vector<Case> cases = {{"two million idle frames", 1'999'900.0 / 60, 0},
                                   {"past four hours", 4 * 3600 + 1, 1200}};
  TestServer server(dir / "data", Config(true, 1, 8));
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  const std::string token = api.TokenFor("idle", "Idle");
  for (const Case& c : cases) {
    const std::string ticket = TicketFor(server, token);
    const std::string replay = StretchedReplay(bytes, c.seconds, c.dropEvery, ticket);
    ASSERT_FALSE(replay.empty()) << c.what;
    ApiAnswer queued = Upload(server, token, score, replay, ticket);
    ASSERT_EQ(queued.status, 202) << c.what << ": " << queued.body;
    const ApiAnswer decided = Decided(server, token, queued.body["run_id"].get<std::string>());
    EXPECT_EQ(decided.body["status"], "refused") << c.what;
    EXPECT_EQ(decided.body["reason"], "replay_too_long") << c.what;
  }
  EXPECT_TRUE(Board(server).empty());
}

TEST_F(VerifiedSubmitTest, ATicketAdmitsOneUploadOfItsPlayerWithinItsLife) {
  TestServer server(dir / "data", Config());
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  std::string token = api.TokenFor("ann", "Ann");
  const std::string first = TicketFor(server, token);
  ApiAnswer queued = Upload(server, token, score, Dealt(first), first);
  ASSERT_EQ(queued.status, 202) << queued.body;
  ASSERT_EQ(Decided(server, token, queued.body["run_id"].get<std::string>()).body["status"], "verified");
  // The same bytes again, with the same ticket: refused, whatever became of the first.
  ApiAnswer again = Upload(server, token, score, Dealt(first), first);
  EXPECT_EQ(again.status, 409);
  EXPECT_EQ(again.body["error"], "ticket_used");

  // A ticket's life is 24 hours from the moment it was handed out: just under, taken; at it, refused.
  const std::string early = TicketFor(server, token);
  const std::string late = TicketFor(server, token);
  server.clock.Advance((24 * 3600 - 1) * 1'000'000LL);
  token = api.TokenFor("ann", "Ann");  // the first token ran out long ago
  ApiAnswer justInTime = Upload(server, token, score, Dealt(early), early);
  EXPECT_EQ(justInTime.status, 202) << justInTime.body;
  server.clock.Advance(1'000'000);
  token = api.TokenFor("ann", "Ann");
  ApiAnswer expired = Upload(server, token, score, Dealt(late), late);
  EXPECT_EQ(expired.status, 410);
  EXPECT_EQ(expired.body["error"], "ticket_expired");

  // Tickets no server handed out, or of the wrong shape, or asked for a board there is not.
  for (const std::string unknown : {"0123456789abcdef0123456789abcdef", "not-a-ticket"}) {
    ApiAnswer refused = Upload(server, token, score, Dealt(unknown), unknown);
    EXPECT_EQ(refused.status, 422) << unknown;
    EXPECT_EQ(refused.body["error"], "ticket_unknown") << unknown;
  }
  EXPECT_EQ(api.Call("POST", "/v1/runs/tickets", json{{"board", "Nowhere"}}.dump(), token).status, 404);
  EXPECT_EQ(api.Call("POST", "/v1/runs/tickets", json{{"board", 5}}.dump(), token).status, 400);
  EXPECT_EQ(api.Call("POST", "/v1/runs/tickets", json{{"board", "WorldRecords"}}.dump()).status, 401);
}

TEST_F(VerifiedSubmitTest, APlainScoreNeedsItsReplayUnlessItIsZeroOrTheServerTrustsItsPlayers) {
  {
    TestServer server(dir / "verifying", Config(true));
    ASSERT_TRUE(server.Up());
    ApiClient api(server);
    const std::string token = api.TokenFor("ann", "Ann");
    ApiAnswer refused = api.Submit(token, 500);
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ(refused.body["error"], "replay_required");
    EXPECT_TRUE(Board(server).empty());
    // 0 ranks nothing above anyone: taken without a replay.
    ApiAnswer zero = api.Submit(token, 0);
    EXPECT_EQ(zero.status, 200) << zero.body;
    const json rows = Board(server);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["score"], 0);
    EXPECT_EQ(rows[0]["replay_id"], nullptr);
  }
  TestServer server(dir / "trusting", Config(false));
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  const std::string token = api.TokenFor("bob", "Bob");
  ApiAnswer ranked = api.Submit(token, 500);
  EXPECT_EQ(ranked.status, 200);
  EXPECT_EQ(ranked.body["rank"], 1);
  EXPECT_EQ(Board(server)[0]["replay_id"], nullptr);
  // Uploads are still checked there.
  ApiAnswer queued = Upload(server, token, score + 1, bytes);
  ASSERT_EQ(queued.status, 202);
  EXPECT_EQ(Decided(server, token, queued.body["run_id"].get<std::string>()).body["reason"], "replay_mismatch");
  EXPECT_EQ(Board(server)[0]["score"], 500);
}

TEST_F(VerifiedSubmitTest, UploadsOutOfFormOrOverTheQueueAreRefusedAndRunsAreTheirPlayersAlone) {
  ServerConfig config = Config(true, 1, 1);
  config.replayBodyLimit = 4096;
  TestServer server(dir / "data", config);
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  const std::string ann = api.TokenFor("ann", "Ann");
  const std::string bob = api.TokenFor("bob", "Bob");

  struct Case {
    const char* what;
    std::string query;
    std::string body;
    int status;
  };
  const std::vector<Case> refused = {
      {"over the replay limit", "board=WorldRecords&score=5", std::string(5000, 'x'), 413},
      {"no score", "board=WorldRecords", "x", 400},
      {"a score past the range", "board=WorldRecords&score=1000000001", "x", 400},
      {"a score that is not whole", "board=WorldRecords&score=12.0", "x", 400},
      {"no body", "board=WorldRecords&score=5", "", 400},
      {"no such board", "board=Nowhere&score=5", "x", 404},
  };
  auto client = server.Client();
  for (const Case& c : refused) {
    auto result = client->Post(("/v1/runs?" + c.query).c_str(), {{"Authorization", "Bearer " + ann}}, c.body,
                               "application/octet-stream");
    ASSERT_TRUE(result) << c.what;
    EXPECT_EQ(result->status, c.status) << c.what;
  }
  auto anonymous = client->Post("/v1/runs?board=WorldRecords&score=5", "x", "application/octet-stream");
  ASSERT_TRUE(anonymous);
  EXPECT_EQ(anonymous->status, 401);

  const std::string junkTicket = TicketFor(server, ann);
  ApiAnswer first = Upload(server, ann, score, "junk", junkTicket);
  ASSERT_EQ(first.status, 202);
  const std::string firstId = first.body["run_id"].get<std::string>();
  // Bob cannot see Ann's run, nor can anyone see a run that is not there.
  EXPECT_EQ(api.Call("GET", "/v1/runs/" + firstId, {}, bob).status, 404);
  EXPECT_EQ(api.Call("GET", "/v1/runs/0123456789abcdef0123456789abcdef", {}, ann).status, 404);
  EXPECT_EQ(api.Call("GET", "/v1/runs/" + firstId + "?wait=11", {}, ann).status, 400);
  EXPECT_EQ(api.Call("GET", "/v1/replays/" + firstId).status, 404);
}

TEST_F(VerifiedSubmitTest, AFullQueueAnswers503WithRetryAfter) {
  TestServer server(dir / "data", Config(true, 1, 1));
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  const std::string token = api.TokenFor("ann", "Ann");
  ApiAnswer first = UploadDealt(server, token, score);
  ASSERT_EQ(first.status, 202);
  const std::string firstId = first.body["run_id"].get<std::string>();
  // Until the one worker has taken the first run (a whole game's check takes far longer).
  std::string status;
  for (int i = 0; i < 500 && status != "verifying"; ++i) {
    status = api.Call("GET", "/v1/runs/" + firstId, {}, token).body["status"].get<std::string>();
    if (status != "verifying") std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_EQ(status, "verifying");
  EXPECT_EQ(UploadDealt(server, token, score).status, 202);
  ApiAnswer full = UploadDealt(server, token, score);
  EXPECT_EQ(full.status, 503);
  EXPECT_EQ(full.body["error"], "unavailable");
  EXPECT_FALSE(full.retryAfter.empty());
}

TEST_F(VerifiedSubmitTest, ARunUndecidedAtAStopIsCheckedAfterTheRestartAndADecidedOneStays) {
  const std::string data = dir / "data";
  std::string token;
  std::string goodId, badId;
  {
    TestServer server(data, Config(true, 1, 8));
    ASSERT_TRUE(server.Up());
    ApiClient api(server);
    token = api.TokenFor("ann", "Ann");
    ApiAnswer bad = UploadDealt(server, token, score + 1);
    ASSERT_EQ(bad.status, 202);
    badId = bad.body["run_id"].get<std::string>();
    ASSERT_EQ(Decided(server, token, badId).body["reason"], "replay_mismatch");
    ApiAnswer good = UploadDealt(server, token, score);
    ASSERT_EQ(good.status, 202);
    goodId = good.body["run_id"].get<std::string>();
    // Stopped while the good run waits or is being checked: its check is cut short.
  }
  {
    TestServer server(data, Config(true, 1, 8));
    ASSERT_TRUE(server.Up());
    ApiClient api(server);
    token = api.TokenFor("ann", "Ann");
    EXPECT_EQ(Decided(server, token, goodId).body["status"], "verified");
    EXPECT_EQ(Board(server)[0]["replay_id"], goodId);
  }
  TestServer server(data, Config(true, 1, 8));
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  token = api.TokenFor("ann", "Ann");
  const ApiAnswer bad = api.Call("GET", "/v1/runs/" + badId, {}, token);
  EXPECT_EQ(bad.body["status"], "refused");
  EXPECT_EQ(bad.body["reason"], "replay_mismatch");
  EXPECT_EQ(api.Call("GET", "/v1/runs/" + goodId, {}, token).body["status"], "verified");
  ASSERT_EQ(Board(server).size(), 1u);
  EXPECT_EQ(Board(server)[0]["replay_id"], goodId);
  EXPECT_EQ(api.Call("GET", "/v1/replays/" + goodId).status, 200);
}

TEST_F(VerifiedSubmitTest, ARunTheCheckerCannotPlayIsKeptForLaterNotRefused) {
  const std::string data = dir / "data";
  std::string token, runId;
  {
    // A checker that cannot check (it exits with an error before any verdict).
    ServerConfig broken = Config(true, 1, 8);
    broken.checkerProgram = "/bin/false";
    TestServer server(data, broken);
    ASSERT_TRUE(server.Up());
    ApiClient api(server);
    token = api.TokenFor("ann", "Ann");
    ApiAnswer queued = UploadDealt(server, token, score);
    ASSERT_EQ(queued.status, 202);
    runId = queued.body["run_id"].get<std::string>();
    const ApiAnswer waited = api.Call("GET", "/v1/runs/" + runId + "?wait=2", {}, token);
    EXPECT_TRUE(waited.body["status"] == "queued" || waited.body["status"] == "verifying") << waited.body;
    EXPECT_EQ(waited.body["reason"], nullptr);
  }
  TestServer server(data, Config(true, 1, 8));
  ASSERT_TRUE(server.Up());
  EXPECT_EQ(Decided(server, ApiClient(server).TokenFor("ann", "Ann"), runId).body["status"], "verified");
}

TEST_F(VerifiedSubmitTest, OnPostgresARefusedRunKeepsItsReasonAcrossARestart) {
  auto url = TestServices::Postgres();
  if (!url) GTEST_SKIP() << TestServices::Missing("MERGETIDE_TEST_POSTGRES");
  PostgresScratch scratch(*url);
  ServerConfig config = Config(true, 1, 8);
  config.db = scratch.Url();
  std::string token, runId;
  {
    TestServer server(dir / "first", config);
    ASSERT_TRUE(server.Up());
    ApiClient api(server);
    token = api.TokenFor("ann", "Ann");
    ApiAnswer queued = UploadDealt(server, token, score + 1);
    ASSERT_EQ(queued.status, 202);
    runId = queued.body["run_id"].get<std::string>();
    EXPECT_EQ(Decided(server, token, runId).body["reason"], "replay_mismatch");
  }
  // Another server on the same database (its own data dir) knows the run and its reason.
  TestServer server(dir / "second", config);
  ASSERT_TRUE(server.Up());
  ApiClient api(server);
  token = api.TokenFor("ann", "Ann");
  const ApiAnswer again = api.Call("GET", "/v1/runs/" + runId, {}, token);
  EXPECT_EQ(again.body["status"], "refused");
  EXPECT_EQ(again.body["reason"], "replay_mismatch");
  EXPECT_TRUE(Board(server).empty());
}

}  // namespace
}  // namespace mtserver
