/*
 * Exercises the leaderboard API end to end over HTTP: signing in, submitting, paging, ranks,
 * renames and refusals. The fixture starts a server on its own directory; ApiClient turns calls
 * into a status and JSON, and Seed fills a board with players whose order is known. Time moves
 * only when a test advances the server's clock, which settles tie order, token expiry and the week
 * and day resets. Where ApiClient would tidy a request too much, the tests send headers or raw
 * bytes themselves.
 */
#include "server/http/LeaderboardApi.h"

#include <gtest/gtest.h>

#include <random>

#include "RawHttp.h"
#include "TempDir.h"
#include "TestServer.h"
#include "http/ApiClient.h"

namespace mtserver {
namespace {

using nlohmann::json;

constexpr Micros Second = 1'000'000;

// Gives each test a fresh server and an empty board, so ranks and row counts can be written as
// exact numbers.
class LeaderboardApiTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Up()); }

  // Signs in players "p<i>" and submits `scores[i]` for each, one second apart.
  std::vector<PlayerId> Seed(const std::vector<Score>& scores) {
    std::vector<PlayerId> ids;
    for (std::size_t i = 0; i < scores.size(); ++i) {
      // TokenFor fills this in only when the sign-in succeeds.
      PlayerId id = 0;
      const std::string token = api.TokenFor("p" + std::to_string(i), "P" + std::to_string(i), &id);
      // EXPECT and not ASSERT, since a fatal assertion can only stand in a function that returns
      // void.
      EXPECT_EQ(api.Submit(token, scores[i]).status, 200);
      // Gives each submit a time of its own, which is what orders players with equal scores.
      server.clock.Advance(Second);
      ids.push_back(id);
    }
    return ids;
  }

  // The server is built on this directory and the client on the server, so the three must stay in
  // this order.
  TempDir dir;
  TestServer server{dir.Path()};
  ApiClient api{server};
};

TEST_F(LeaderboardApiTest, SignInGivesAPlayerAndATokenAndTheSameDeviceComesBackAsIt) {
  const ApiAnswer first = api.SignIn("device-1", "Ann");
  ASSERT_EQ(first.status, 200);
  EXPECT_EQ(first.body["expires_in"], 3600);
  EXPECT_EQ(first.body["name"], "Ann");
  // The secret alone identifies the player: a known device keeps its stored name and the name sent
  // here is ignored.
  const ApiAnswer again = api.SignIn("device-1", "Someone else");
  EXPECT_EQ(again.body["player_id"], first.body["player_id"]);
  EXPECT_EQ(again.body["name"], "Ann");
  EXPECT_NE(api.SignIn("device-2", "Bob").body["player_id"], first.body["player_id"]);
}

TEST_F(LeaderboardApiTest, ASubmitKeepsTheBestAndSaysWhetherItImproved) {
  const std::string token = api.TokenFor("a", "A");
  struct Step {
    Score score;
    Score best;
    bool improved;
  };
  // An equal score is no improvement, so the second 500 leaves `improved` false. 1'000'000'000 is
  // the highest score accepted (one more is refused as malformed) and 0 is valid, though it
  // improves nothing here.
  const Step steps[] = {{500, 500, true}, {300, 500, false}, {500, 500, false}, {1'000'000'000, 1'000'000'000, true}, {0, 1'000'000'000, false}};
  for (const Step& step : steps) {
    const ApiAnswer answer = api.Submit(token, step.score);
    ASSERT_EQ(answer.status, 200) << step.score;
    EXPECT_EQ(answer.body["best"], step.best) << step.score;
    EXPECT_EQ(answer.body["improved"], step.improved) << step.score;
    // The only player on the board stays first whatever is submitted.
    EXPECT_EQ(answer.body["rank"], 1);
  }
}

TEST_F(LeaderboardApiTest, TiedScoresShareARankListedByWhoReachedThemFirst) {
  const auto ids = Seed({70, 90, 90, 100, 90});
  const ApiAnswer top = api.Call("GET", "/v1/leaderboards/WorldRecords");
  ASSERT_EQ(top.status, 200);
  const json& entries = top.body["entries"];
  ASSERT_EQ(entries.size(), 5u);
  // The rank is one more than the number of better scores: 100 is first, the three 90s share rank
  // 2 in the order they were submitted, and 70 has four rows above it and so rank 5, not 3.
  const std::pair<PlayerId, int> expected[] = {{ids[3], 1}, {ids[1], 2}, {ids[2], 2}, {ids[4], 2}, {ids[0], 5}};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(entries[i]["player_id"], expected[i].first) << i;
    EXPECT_EQ(entries[i]["rank"], expected[i].second) << i;
  }
  EXPECT_EQ(entries[1]["name"], "P1");
  // A null cursor marks the last page.
  EXPECT_TRUE(top.body["next_cursor"].is_null());
}

TEST_F(LeaderboardApiTest, PagesFollowTheirCursorsToTheEnd) {
  std::vector<Score> scores;
  // Scores run 1000, 1000, 990, 990 and so on, and the twenty-third, 890, stands alone. With an
  // odd page size the ties fall across page ends: rows 4 and 5 both score 980, but one closes the
  // first page and the other opens the second. A cursor that held only the score would repeat or
  // lose one of them.
  for (int i = 0; i < 23; ++i) scores.push_back(1000 - (i / 2) * 10);  // pairs of ties
  Seed(scores);
  std::vector<json> rows;
  std::string path = "/v1/leaderboards/WorldRecords?limit=5";
  int pages = 0;
  for (;;) {
    const ApiAnswer page = api.Call("GET", path);
    ASSERT_EQ(page.status, 200);
    ++pages;
    for (const json& row : page.body["entries"]) rows.push_back(row);
    if (page.body["next_cursor"].is_null()) break;
    // The cursor goes into the query as it came, so it must be made of characters that need no
    // escaping there.
    path = "/v1/leaderboards/WorldRecords?limit=5&cursor=" + page.body["next_cursor"].get<std::string>();
    // Ends the test if the cursors run in a circle instead of reaching null.
    ASSERT_LT(pages, 10);
  }
  // Four pages of five rows and a last one of three.
  EXPECT_EQ(pages, 5);
  ASSERT_EQ(rows.size(), 23u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]["score"], scores[i]);
    // Ranks go on across pages instead of starting again: rows 4 and 5 are both rank 5, on
    // different pages.
    EXPECT_EQ(rows[i]["rank"], (i / 2) * 2 + 1);
  }
  // A cursor the server cannot read is an error, not a silent return to the first page.
  EXPECT_EQ(api.Call("GET", "/v1/leaderboards/WorldRecords?cursor=bogus").status, 400);
}

TEST_F(LeaderboardApiTest, MeShowsMyRankWithTheRowsAroundAndStopsAtTheEdges) {
  std::vector<Score> scores;
  for (int i = 0; i < 12; ++i) scores.push_back(1200 - i * 100);
  const auto ids = Seed(scores);
  struct Case {
    std::size_t player;
    int around;
    int firstRank;
    std::size_t rows;
  };
  // `around` counts rows on each side and is cut at the ends of the board. Player 5 has rank 6 and
  // gets ranks 3 to 9, seven rows; player 0 has no one above and gets 1 to 4; player 11 is last
  // and gets 9 to 12. With 0 only the player's own row is left.
  const Case cases[] = {{0, 3, 1, 4}, {5, 3, 3, 7}, {11, 3, 9, 4}, {11, 0, 12, 1}};
  for (const Case& c : cases) {
    // Signing in again with the seeded secret gives the same player; the name has no effect.
    const std::string token = api.TokenFor("p" + std::to_string(c.player), "ignored");
    const ApiAnswer me = api.Call("GET", "/v1/leaderboards/WorldRecords/me?around=" + std::to_string(c.around), {}, token);
    ASSERT_EQ(me.status, 200);
    EXPECT_EQ(me.body["rank"], c.player + 1);
    EXPECT_EQ(me.body["score"], scores[c.player]);
    ASSERT_EQ(me.body["entries"].size(), c.rows) << c.player;
    EXPECT_EQ(me.body["entries"][0]["rank"], c.firstRank) << c.player;
  }
  const std::string newcomer = api.TokenFor("new", "New");
  const ApiAnswer none = api.Call("GET", "/v1/leaderboards/WorldRecords/me", {}, newcomer);
  // A player without a score is a normal case: 200 with a null rank and no rows, so a game need
  // not treat it as an error.
  ASSERT_EQ(none.status, 200);
  EXPECT_TRUE(none.body["rank"].is_null());
  EXPECT_TRUE(none.body["entries"].empty());
  EXPECT_EQ(api.Call("GET", "/v1/leaderboards/WorldRecords/me?around=11", {}, newcomer).status, 400);
}

TEST_F(LeaderboardApiTest, WeekAndDayStartAgainAtTheirResets) {
  // Sunday 2027-01-10 23:59:58 UTC.
  server.clock.Set(1'799'625'598LL * Second);
  // Signed in after the clock was set, so that the tokens' hour starts from the new time.
  const std::string a = api.TokenFor("a", "A");
  const std::string b = api.TokenFor("b", "B");
  ASSERT_EQ(api.Submit(a, 900).status, 200);
  const auto count = [&](const char* period) {
    return api.Call("GET", std::string("/v1/leaderboards/WorldRecords?period=") + period).body["entries"].size();
  };
  EXPECT_EQ(count("all"), 1u);
  EXPECT_EQ(count("week"), 1u);
  EXPECT_EQ(count("day"), 1u);
  server.clock.Advance(2 * Second);  // Monday 00:00:00: a new week and a new day
  EXPECT_EQ(count("all"), 1u);
  EXPECT_EQ(count("week"), 0u);
  EXPECT_EQ(count("day"), 0u);
  // A's 900 belongs to last week, so B leads this week with 100 yet is second over all time.
  ASSERT_EQ(api.Submit(b, 100).status, 200);
  EXPECT_EQ(api.Call("GET", "/v1/leaderboards/WorldRecords/me?period=week", {}, b).body["rank"], 1);
  EXPECT_EQ(api.Call("GET", "/v1/leaderboards/WorldRecords/me?period=all", {}, b).body["rank"], 2);
  // Both tokens have run out by now, so what follows uses only reads that need none.
  server.clock.Advance(86'400 * Second);  // Tuesday: a new day, the same week
  EXPECT_EQ(count("week"), 1u);
  EXPECT_EQ(count("day"), 0u);
  EXPECT_EQ(api.Call("GET", "/v1/leaderboards/WorldRecords?period=year").status, 400);
}

TEST_F(LeaderboardApiTest, RenameAndLookUpPlayers) {
  PlayerId id = 0;
  const std::string token = api.TokenFor("a", "Player1a2b", &id);
  const ApiAnswer renamed = api.Call("PUT", "/v1/players/me", json{{"name", "바다 🐳"}}.dump(), token);
  ASSERT_EQ(renamed.status, 200);
  EXPECT_EQ(renamed.body["name"], "바다 🐳");
  // An id that belongs to no player is left out of the answer and does not fail the whole request.
  const ApiAnswer found = api.Call("GET", "/v1/players?ids=" + std::to_string(id) + ",999");
  ASSERT_EQ(found.status, 200);
  ASSERT_EQ(found.body["players"].size(), 1u);
  EXPECT_EQ(found.body["players"][0]["name"], "바다 🐳");
  // Refused names: an empty one, one of 33 characters, one with a control character, and values
  // that are not strings.
  for (const json& bad : {json(""), json(std::string(33, 'x')), json("a\u0007b"), json(5), json(nullptr)}) {
    EXPECT_EQ(api.Call("PUT", "/v1/players/me", json{{"name", bad}}.dump(), token).status, 400) << bad;
  }
  EXPECT_EQ(api.Call("PUT", "/v1/players/me", json{{"name", "Nope"}}.dump()).status, 401);
  // The list is parsed strictly: an empty item, zero, a sign, a trailing letter or a leading zero
  // refuses the whole request.
  for (const char* ids : {"", "0", "1,,2", "-1", "1x", "01"}) {
    EXPECT_EQ(api.Call("GET", std::string("/v1/players?ids=") + ids).status, 400) << ids;
  }
}

TEST_F(LeaderboardApiTest, ARenameShowsOnTheTopPageAndAroundMeAtOnce) {
  const std::string token = api.TokenFor("r", "Before");
  ASSERT_EQ(api.Submit(token, 70).status, 200);
  // Gives null when the request fails or the page is empty, which equals no name, so the
  // comparison fails instead of reading a row that is not there.
  const auto firstName = [&](const std::string& path) {
    const ApiAnswer answer = api.Call("GET", path, {}, token);
    return answer.status == 200 && !answer.body["entries"].empty() ? answer.body["entries"][0]["name"] : json();
  };
  const std::string top = "/v1/leaderboards/WorldRecords?limit=5";
  const std::string me = "/v1/leaderboards/WorldRecords/me";
  ASSERT_EQ(firstName(top), "Before");
  ASSERT_EQ(firstName(top), "Before");  // the top page as named the first time
  ASSERT_EQ(api.Call("PUT", "/v1/players/me", json{{"name", "After"}}.dump(), token).status, 200);
  // A name kept with the page from the reads above would still say "Before" here.
  EXPECT_EQ(firstName(top), "After");
  EXPECT_EQ(firstName(me), "After");
}

TEST_F(LeaderboardApiTest, InjectionAndEmojiNamesComeBackAsTheyWereSent) {
  // SQL, markup, percent escapes, emoji and right-to-left text must pass through as plain data,
  // neither run, escaped nor decoded: "%00%27" has to come back as those six characters.
  const std::string names[] = {"'; DROP TABLE players; --", "Robert\"); DELETE FROM bests;--", "🐳🐙🦀 ناصر",
                               "<script>alert(1)</script>", "%00%27"};
  std::vector<PlayerId> ids;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    PlayerId id = 0;
    const std::string token = api.TokenFor("n" + std::to_string(i), names[i], &id);
    ASSERT_FALSE(token.empty()) << names[i];
    // Scores rise with the index, so the last name leads the board and the rows come in the
    // reverse order of `names`.
    ASSERT_EQ(api.Submit(token, 10 + static_cast<int>(i)).status, 200);
    ids.push_back(id);
  }
  const ApiAnswer top = api.Call("GET", "/v1/leaderboards/WorldRecords");
  ASSERT_EQ(top.body["entries"].size(), std::size(names));
  for (const json& row : top.body["entries"]) {
    // Finds which name a row should carry by its player id, since the rows are not in the order of
    // sign-in.
    const auto at = std::find(ids.begin(), ids.end(), row["player_id"].get<PlayerId>()) - ids.begin();
    EXPECT_EQ(row["name"], names[at]);
  }
}

TEST_F(LeaderboardApiTest, TokensThatAreMissingForgedOrExpiredAreRefused) {
  const std::string token = api.TokenFor("a", "A");
  EXPECT_EQ(api.Submit(token, 1).status, 200);
  std::string forged = token;
  // A token starts with "v1." and the player id follows, so index 3 is the id's first digit.
  // Changing it to a digit that surely differs leaves the signature belonging to another text.
  forged[3] = forged[3] == '1' ? '2' : '1';  // another player id under the old signature
  for (const std::string& bad : {std::string(), forged, std::string("v1.1.9999999999.AAAA"), token + "x"}) {
    const ApiAnswer answer = api.Submit(bad, 5);
    EXPECT_EQ(answer.status, 401) << bad;
    EXPECT_EQ(answer.body["error"], "unauthorized");
  }
  // Exactly the 3600 seconds that sign-in reports as `expires_in`: at that instant the token is
  // already refused, for writes and for reads of one's own rank.
  server.clock.Advance(3600 * Second);
  EXPECT_EQ(api.Submit(token, 2).status, 401) << "an hour later";
  EXPECT_EQ(api.Call("GET", "/v1/leaderboards/WorldRecords/me", {}, token).status, 401);
}

// Who a request acts for is the token's player alone: a player named in the body or the
// query, or a second token beside the first, changes nothing.
TEST_F(LeaderboardApiTest, TheTokensPlayerIsTheOneActedForWhoeverTheRequestNames) {
  PlayerId annId = 0, bobId = 0;
  const std::string ann = api.TokenFor("ann", "Ann", &annId);
  const std::string bob = api.TokenFor("bob", "Bob", &bobId);
  // Bob under several likely keys. Unknown fields are ignored and not refused, so the requests
  // succeed and the checks show whom they acted for.
  const json others = {{"player_id", bobId}, {"playerId", bobId}, {"player", bobId}, {"id", bobId}, {"name", "Bob"}};
  json submit = others;
  submit["score"] = 900;
  ASSERT_EQ(api.Call("POST", "/v1/leaderboards/WorldRecords/scores?player_id=" + std::to_string(bobId), submit.dump(), ann)
                .status,
            200);
  json rename = others;
  rename["name"] = "Annika";
  ASSERT_EQ(api.Call("PUT", "/v1/players/me?player_id=" + std::to_string(bobId), rename.dump(), ann).status, 200);
  const ApiAnswer me = api.Call("GET", "/v1/leaderboards/WorldRecords/me?player_id=" + std::to_string(bobId), {}, ann);
  ASSERT_EQ(me.status, 200);
  // The query names Bob, who has no score; 900 shows that the row is Ann's.
  EXPECT_EQ(me.body["score"], 900);
  const ApiAnswer top = api.Call("GET", "/v1/leaderboards/WorldRecords");
  ASSERT_EQ(top.status, 200);
  ASSERT_EQ(top.body["entries"].size(), 1u) << "Bob has no score";
  EXPECT_EQ(top.body["entries"][0]["player_id"], annId);
  EXPECT_EQ(top.body["entries"][0]["name"], "Annika");
  const ApiAnswer players = api.Call("GET", "/v1/players?ids=" + std::to_string(bobId));
  ASSERT_EQ(players.status, 200);
  EXPECT_EQ(players.body["players"][0]["name"], "Bob") << "Bob was renamed by Ann's request";

  // A bearer header that is not exactly one token is no token (white space around a field's
  // value is not part of it in HTTP).
  for (const std::string& header : {"Bearer " + ann + " " + bob, "Bearer " + ann + "," + bob, "Bearer  " + ann,
                                    "Bearer " + ann + "x", "Basic " + ann, ann}) {
    // Sent without ApiClient, which puts "Bearer " in front of whatever token it is given and so
    // cannot produce these headers.
    httplib::Headers headers{{"Authorization", header}};
    auto answer = server.Client()->Post("/v1/leaderboards/WorldRecords/scores", headers, json{{"score", 5}}.dump(),
                                        "application/json");
    ASSERT_TRUE(answer) << header;
    EXPECT_EQ(answer->status, 401) << header;
  }
  EXPECT_EQ(api.Call("POST", "/v1/leaderboards/WorldRecords/scores?token=" + ann, json{{"score", 5}}.dump()).status, 401)
      << "a token in the query is no token";
}

TEST_F(LeaderboardApiTest, UnknownBoardsAndPathsAre404AndWrongMethods405) {
  const std::string token = api.TokenFor("a", "A");
  // A path the server does not know is 404, while a known path with the wrong method is 405. Board
  // names match by exact case, and a trailing slash makes another path.
  struct Case {
    const char* method;
    const char* path;
    int status;
  };
  const Case cases[] = {
      {"GET", "/v1/leaderboards/Nope", 404},
      {"GET", "/v1/leaderboards/worldrecords", 404},
      {"POST", "/v1/leaderboards/Nope/scores", 404},
      {"GET", "/v1/leaderboards/Nope/me", 404},
      {"GET", "/v1/leaderboards/", 404},
      {"GET", "/v1/nothing", 404},
      {"GET", "/index.html", 404},  // "/" is the web board (web/WebPages.h)
      {"POST", "/", 405},
      {"GET", "/version.txt/", 404},
      {"POST", "/healthz", 405},
      {"GET", "/v1/leaderboards/WorldRecords/scores", 405},
      {"PUT", "/v1/leaderboards/WorldRecords", 405},
  };
  for (const Case& c : cases) {
    // Each request carries a valid token, so a 401 cannot hide the status under test.
    const ApiAnswer answer = api.Call(c.method, c.path, c.method == std::string("GET") ? "" : "{}", token);
    EXPECT_EQ(answer.status, c.status) << c.method << " " << c.path;
    // Errors share one shape, an object with `error` and `message` strings, whatever part of the
    // server refused the request.
    EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string() && answer.body["message"].is_string())
        << c.path;
  }
}

TEST_F(LeaderboardApiTest, MalformedBodiesAndWrongTypesAre400) {
  const std::string token = api.TokenFor("a", "A");
  // Only a JSON integer from 0 to 1'000'000'000 is a score. 12.0 and 1e3 are whole numbers but are
  // written as floating point, so they are refused. 18446744073709551615 is the largest unsigned
  // 64-bit value and would turn into -1 if it were squeezed into a signed one.
  const char* submits[] = {
      "", "{", "[]", "null", "42", "{\"score\": \"12\"}", "{\"score\": 12.0}", "{\"score\": 1.5}", "{\"score\": true}",
      "{\"score\": null}", "{\"score\": -1}", "{\"score\": 1000000001}", "{\"score\": 18446744073709551615}",
      "{\"score\": 1e3}", "{\"points\": 12}", "{\"score\": [12]}", "{\"score\": 12} trailing",
  };
  for (const char* body : submits) {
    const ApiAnswer answer = api.Call("POST", "/v1/leaderboards/WorldRecords/scores", body, token);
    EXPECT_EQ(answer.status, 400) << body;
    EXPECT_EQ(answer.body["error"], "bad_request") << body;
  }
  // One flaw in each: a secret of the wrong type, one too short, no name, a name of the wrong
  // type, no secret.
  const char* signIns[] = {
      "{\"device_secret\": 5, \"name\": \"A\"}",
      "{\"device_secret\": \"short\", \"name\": \"A\"}",
      "{\"device_secret\": \"0123456789abcdef0123456789abcdef\"}",
      "{\"device_secret\": \"0123456789abcdef0123456789abcdef\", \"name\": [\"A\"]}",
      "{\"name\": \"A\"}",
  };
  for (const char* body : signIns) EXPECT_EQ(api.Call("POST", "/v1/auth/device", body).status, 400) << body;
  // `limit` runs from 1 to 100. A parameter given twice is refused, so there is no question of
  // which one counts.
  for (const char* query : {"limit=0", "limit=101", "limit=abc", "limit=5&limit=6", "period=", "limit=-1"}) {
    EXPECT_EQ(api.Call("GET", std::string("/v1/leaderboards/WorldRecords?") + query).status, 400) << query;
  }
  EXPECT_EQ(api.Submit(token, 7).status, 200) << "none of those counted or stored anything";
  // Many of the bad bodies carry 12. Had one been stored, the best would be 12, since a later 7
  // does not lower it.
  EXPECT_EQ(api.Call("GET", "/v1/leaderboards/WorldRecords").body["entries"][0]["score"], 7);
}

TEST_F(LeaderboardApiTest, BodiesUpToTheLimitAreReadAndLargerOnesAre413) {
  const std::string secret = ApiClient::Secret("big");
  // Pads with spaces just before the closing brace, so the body stays valid JSON at exactly `size`
  // bytes and only its length can be the reason for a refusal. `size` must not be below the
  // unpadded length, or the unsigned subtraction wraps.
  const auto padded = [&](std::size_t size) {
    std::string body = json{{"device_secret", secret}, {"name", "Big"}}.dump();
    body.insert(body.size() - 1, size - body.size(), ' ');
    return body;
  };
  EXPECT_EQ(api.Call("POST", "/v1/auth/device", padded(16 * 1024)).status, 200) << "just at the limit";
  const ApiAnswer over = api.Call("POST", "/v1/auth/device", padded(16 * 1024 + 1));
  EXPECT_EQ(over.status, 413) << "just over";
  EXPECT_EQ(over.body["error"], "payload_too_large");
  const ApiAnswer huge = api.Call("POST", "/v1/auth/device", padded(1024 * 1024));
  EXPECT_EQ(huge.status, 413);
  EXPECT_EQ(api.Call("GET", "/healthz").status, 200) << "the same connection still works";
  // A chunked body announces no length up front, so it gets 411 (length required) even though it
  // is tiny.
  const std::string chunked = RawHttp::Exchange(
      server.Port(), "POST /v1/auth/device HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{}   \r\n0\r\n\r\n");
  EXPECT_NE(chunked.find("411"), std::string::npos) << chunked;
  // The five bytes "GET /" are the body of this GET. Left unread on the connection, they would
  // look like the start of another request, so a GET with a body is refused.
  const std::string getWithBody =
      RawHttp::Exchange(server.Port(), "GET /healthz HTTP/1.1\r\nContent-Length: 5\r\n\r\nGET /");
  EXPECT_EQ(getWithBody.rfind("HTTP/1.1 400", 0), 0u) << getWithBody;
}

TEST_F(LeaderboardApiTest, TenThousandMalformedRequestsLeaveItAnswering) {
  std::mt19937 random(11);
  // Two of these are odd before any edit: a Content-Length too large for 64 bits and a range that
  // ends before it starts.
  const std::string valid[] = {
      "GET /v1/leaderboards/WorldRecords?limit=3 HTTP/1.1\r\nHost: x\r\n\r\n",
      "POST /v1/auth/device HTTP/1.1\r\nHost: x\r\nContent-Length: 44\r\n\r\n{\"device_secret\":\"0123456789abcdef0123456789\"",
      "POST /v1/leaderboards/WorldRecords/scores HTTP/1.1\r\nAuthorization: Bearer v1.1.2.AAAA\r\nContent-Length: 13\r\n\r\n{\"score\": 12}",
      "PUT /v1/players/me HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n{}",
      "GET /version.txt HTTP/1.1\r\nRange: bytes=5-1\r\n\r\n",
  };
  constexpr int Requests = 10'000;
  constexpr int Threads = 8;
  std::atomic<int> answered{0};
  std::vector<std::thread> senders;
  for (int t = 0; t < Threads; ++t) {
    senders.emplace_back([&, t] {
      std::mt19937 mine(random() + static_cast<unsigned>(t));
      // Thread t takes t, t + 8, t + 16 and so on, so the threads share the 10'000 requests
      // without overlap or a common counter.
      for (int i = t; i < Requests; i += Threads) {
        std::string bytes = valid[mine() % std::size(valid)];
        // Flip, cut, duplicate or insert bytes: a request that is almost, but not quite, right.
        const int edits = 1 + static_cast<int>(mine() % 6);
        // Stops once the text is empty, because the next line takes a remainder by its size.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
          const std::size_t at = mine() % bytes.size();
          switch (mine() % 4) {
            case 0: bytes[at] = static_cast<char>(mine()); break;
            case 1: bytes.erase(at, 1 + mine() % 8); break;
            // Inserts a copy of up to 15 bytes in front of the originals, which can double a
            // header, a line end or part of the body.
            case 2: bytes.insert(at, bytes.substr(at, mine() % 16)); break;
            case 3: bytes.insert(at, 1, static_cast<char>(mine() % 32)); break;
          }
        }
        // Counts any answer with a status line, whatever the status. An edit can also leave a
        // request incomplete, and then the server rightly waits for the rest, so not every request
        // is expected to count.
        if (RawHttp::Exchange(server.Port(), bytes, 50).rfind("HTTP/1.1 ", 0) == 0) ++answered;
        // Twenty well-formed requests are spread through the run, to show that the server still
        // answers while the others are being sent.
        if (i % 500 == 0) {
          EXPECT_NE(RawHttp::Exchange(server.Port(), "GET /healthz HTTP/1.1\r\n\r\n").find("200 OK"), std::string::npos);
        }
      }
    });
  }
  for (auto& sender : senders) sender.join();
  EXPECT_GT(answered.load(), Requests / 2) << "most malformed requests get an answer at once";
  EXPECT_EQ(api.Call("GET", "/healthz").status, 200);
  // A sign-in for a new device has to create a player, so this shows more than the health check
  // does.
  EXPECT_EQ(api.SignIn("after", "After").status, 200);
}

TEST_F(LeaderboardApiTest, AnswersGoOutAsWrittenWhateverEncodingTheClientAccepts) {
  // Enough rows for a full page of 100, a body large enough to be worth compressing.
  std::vector<Score> scores(120);
  for (std::size_t i = 0; i < scores.size(); ++i) scores[i] = static_cast<Score>(1000 + i);
  Seed(scores);
  const std::string token = api.TokenFor("p7", "P7");
  auto client = server.Client();
  client->set_decompress(false);  // the bytes as they came
  const httplib::Headers packed{{"Accept-Encoding", "br, gzip, deflate"}, {"Authorization", "Bearer " + token}};
  // A long page, an answer for a signed-in player, a plain text file and an error, so that
  // different ways of answering are all covered.
  for (const char* path : {"/v1/leaderboards/WorldRecords?limit=100", "/v1/leaderboards/WorldRecords/me?around=10",
                           "/version.txt", "/v1/leaderboards/Nope"}) {
    auto answer = client->Get(path, packed);
    ASSERT_TRUE(answer) << path;
    EXPECT_FALSE(answer->has_header("Content-Encoding")) << path << ": " << answer->get_header_value("Content-Encoding");
    // The version file is plain text; the other answers must parse as JSON from the bytes exactly
    // as received.
    if (std::string_view(path) != "/version.txt") {
      EXPECT_FALSE(json::parse(answer->body, nullptr, false).is_discarded()) << path;
    }
  }
  auto submitted = client->Post("/v1/leaderboards/WorldRecords/scores", packed, "{\"score\": 5}", "application/json");
  ASSERT_TRUE(submitted);
  EXPECT_EQ(submitted->status, 200);
  EXPECT_FALSE(submitted->has_header("Content-Encoding"));
}

}  // namespace
}  // namespace mtserver
