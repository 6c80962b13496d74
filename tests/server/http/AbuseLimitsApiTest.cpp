/*
 * Drives the request limits through the HTTP API against a server whose clock the test moves by
 * hand, so an hour passes in no real time. The five numbers of AbuseSettings act, in order, as
 * seconds between submits, submits an hour, sign-ins a minute by address, renames an hour and
 * tickets a minute, and 0 turns one off. The tests use up an allowance, read Retry-After, then
 * step to one microsecond before the limit opens and onto it. The forwarded-for tests build their
 * own servers, since the trusted networks are given at construction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "TempDir.h"
#include "TestServer.h"
#include "http/ApiClient.h"

namespace mtserver {
namespace {

// Clock steps are in microseconds, so `- 1` below is the last instant at which a limit must still
// hold.
constexpr Micros Second = 1'000'000;

class AbuseLimitsApiTest : public ::testing::Test {
 protected:
  // A fatal failure here skips the test body, so no test runs against a server that did not start.
  void SetUp() override { ASSERT_TRUE(server.Up()); }

  // Declaration order matters: the server is built on this directory's path and the client on the
  // server, and they are destroyed in reverse.
  TempDir dir;
  TestServer server{dir.Path(), AbuseSettings{2, 60, 30, 0, 0}};
  ApiClient api{server};
};

TEST_F(AbuseLimitsApiTest, OneSubmitEachTwoSecondsJustUnderAndJustOver) {
  const std::string token = api.TokenFor("a", "A");
  ASSERT_EQ(api.Submit(token, 1).status, 200);
  // One microsecond of the two seconds is left. Retry-After counts whole seconds, so it is rounded
  // up to "1"; rounded down it would tell the client to come back at once.
  server.clock.Advance(2 * Second - 1);
  const ApiAnswer early = api.Submit(token, 2);
  EXPECT_EQ(early.status, 429);
  EXPECT_EQ(early.retryAfter, "1");
  EXPECT_EQ(early.body["error"], "rate_limited");
  // The refused submit must not have started a new gap, or this one, exactly two seconds after the
  // accepted one, would be refused too.
  server.clock.Advance(1);
  EXPECT_EQ(api.Submit(token, 3).status, 200);
  EXPECT_EQ(api.Submit(api.TokenFor("b", "B"), 3).status, 200) << "another player is not held up";
}

TEST_F(AbuseLimitsApiTest, SixtySubmitsAnHourThenWait) {
  const std::string token = api.TokenFor("a", "A");
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(api.Submit(token, i).status, 200) << i;
    // Steps of exactly the minimum gap keep that limit out of play, so only the hourly one can
    // refuse the sixty-first submit.
    server.clock.Advance(2 * Second);
  }
  const ApiAnswer over = api.Submit(token, 99);
  EXPECT_EQ(over.status, 429);
  // The clock stands at 120 s and the first submit leaves the hour at 3600 s, so the wait is about
  // 3480 s. More than 2 shows that the hourly limit answered and not the gap.
  EXPECT_GT(std::stoi(over.retryAfter), 2);
  server.clock.Advance(std::stoi(over.retryAfter) * Second - 1);
  const std::string later = api.TokenFor("a", "A");  // the first token has expired by now
  EXPECT_EQ(api.Submit(later, 100).status, 429) << "just under an hour after the first";
  server.clock.Advance(1);
  EXPECT_EQ(api.Submit(later, 100).status, 200);
}

TEST_F(AbuseLimitsApiTest, ThirtySignInsAMinuteFromOneAddress) {
  // Every sign-in uses another device, so only the shared address can add them up.
  for (int i = 0; i < 30; ++i) ASSERT_EQ(api.SignIn("d" + std::to_string(i), "D").status, 200) << i;
  const ApiAnswer over = api.SignIn("d30", "D");
  EXPECT_EQ(over.status, 429);
  EXPECT_EQ(over.retryAfter, "60");
  server.clock.Advance(60 * Second - 1);
  EXPECT_EQ(api.SignIn("d30", "D").status, 429) << "just under a minute";
  server.clock.Advance(1);
  EXPECT_EQ(api.SignIn("d30", "D").status, 200);
}

TEST_F(AbuseLimitsApiTest, MalformedRequestsDoNotCountAgainstALimit) {
  // 40 rounds of two bad requests make 80, well over the 30 allowed. One has a secret of the wrong
  // type, the other a valid secret with an empty name.
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(api.Call("POST", "/v1/auth/device", "{\"device_secret\": 1}").status, 400);
    ASSERT_EQ(api.SignIn("x" + std::to_string(i), "").status, 400) << "an empty name";
  }
  for (int i = 0; i < 30; ++i) ASSERT_EQ(api.SignIn("d" + std::to_string(i), "D").status, 200) << i;
  EXPECT_EQ(api.SignIn("d30", "D").status, 429) << "the thirty-first, not the hundred-and-eleventh";
  // Lets the thirty counted sign-ins run out, since the next line needs one that succeeds.
  server.clock.Advance(60 * Second);
  const std::string fresh = api.TokenFor("d1", "D");
  // 140 bad submits at one instant: counted, they would break both the two-second gap and the
  // sixty an hour before the good one.
  for (int i = 0; i < 70; ++i) {
    ASSERT_EQ(api.Submit(fresh, "many").status, 400);
    ASSERT_EQ(api.Submit(fresh, -5).status, 400);
  }
  EXPECT_EQ(api.Submit(fresh, 5).status, 200);
}

TEST_F(AbuseLimitsApiTest, ZeroSwitchesTheLimitsOff) {
  TempDir other;
  TestServer open{other.Path(), AbuseSettings{0, 0, 0, 0, 0}};
  ApiClient client{open};
  // Above the fixture's allowance of 30, as the 80 submits below are above its 60, and all without
  // moving the clock.
  for (int i = 0; i < 40; ++i) ASSERT_EQ(client.SignIn("d" + std::to_string(i), "D").status, 200);
  const std::string token = client.TokenFor("d0", "D");
  for (int i = 0; i < 80; ++i) ASSERT_EQ(client.Submit(token, i).status, 200) << i;
}

// Sign-ins from the test's own address (127.0.0.1), each with the X-Forwarded-For it names.
std::vector<int> SignInsForwardedFor(const TestServer& server, const std::vector<std::string>& forwardedFor) {
  auto client = server.Client();
  std::vector<int> statuses;
  // A new device for each sign-in, so that a 429 can come only from the address it is counted
  // under.
  int device = 0;
  for (const std::string& hops : forwardedFor) {
    httplib::Headers headers;
    if (!hops.empty()) headers.emplace("X-Forwarded-For", hops);
    const nlohmann::json body{{"device_secret", ApiClient::Secret("f" + std::to_string(device++))}, {"name", "F"}};
    auto answer = client->Post("/v1/auth/device", headers, body.dump(), "application/json");
    // A request without an answer is kept as 0, so the statuses still line up with `forwardedFor`.
    statuses.push_back(answer ? answer->status : 0);
  }
  return statuses;
}

TEST_F(AbuseLimitsApiTest, AForwardedForFromAPeerNotTrustedChangesNothing) {
  TempDir other;
  TestServer direct{other.Path(), AbuseSettings{0, 0, 2, 0, 0}};
  ASSERT_TRUE(direct.Up());
  // Each forged header names another client; all are the one peer, so the third is refused.
  EXPECT_EQ(SignInsForwardedFor(direct, {"203.0.113.1", "203.0.113.2", "203.0.113.3", ""}),
            (std::vector<int>{200, 200, 429, 429}));
}

TEST_F(AbuseLimitsApiTest, BehindATrustedProxyTheLimitIsTheForwardedClients) {
  TempDir other;
  TestServer proxied{other.Path(), AbuseSettings{0, 0, 2, 0, 0}, TestServer::DefaultStart,
                     {*ClientAddress::ParseNetwork("127.0.0.1"), *ClientAddress::ParseNetwork("10.0.0.0/8")}};
  ASSERT_TRUE(proxied.Up());
  EXPECT_EQ(SignInsForwardedFor(proxied,
                                {// client A twice, then once more with a forged hop in front: still A
                                 "198.51.100.7", "198.51.100.7", "1.2.3.4, 198.51.100.7",
                                 // client B behind a second trusted proxy
                                 "198.51.100.8, 10.1.2.3",
                                 // a forged hop of B's own, then B as the proxy saw it
                                 "198.51.100.7, 198.51.100.8", "198.51.100.8",
                                 // no header at all: the proxy itself is the client (twice allowed)
                                 "", "", ""}),
            (std::vector<int>{200, 200, 429, 200, 200, 429, 200, 200, 429}));
}


TEST(PlayerLimitsApiTest, RenamesAnHourAndTicketsAMinuteJustUnderAndOverWithRefusalsNotCounted) {
  TempDir dir;
  TestServer server{dir.Path(), AbuseSettings{0, 0, 0, 5, 30}};
  ASSERT_TRUE(server.Up());
  ApiClient api{server};
  // One limit under test: `good` must be accepted until `allowed` is used up, `malformed` must be
  // refused without using any of it.
  struct Case {
    const char* what;
    int allowed;
    std::int64_t period;  // seconds
    std::function<ApiAnswer(const std::string& token, int i)> good;
    std::function<ApiAnswer(const std::string& token)> malformed;
  };
  const std::vector<Case> cases = {
      {"renames", 5, 3600,
       [&](const std::string& token, int i) {
         return api.Call("PUT", "/v1/players/me", "{\"name\": \"Name" + std::to_string(i) + "\"}", token);
       },
       [&](const std::string& token) { return api.Call("PUT", "/v1/players/me", "{\"name\": \"   \"}", token); }},
      {"tickets", 30, 60,
       [&](const std::string& token, int) {
         return api.Call("POST", "/v1/runs/tickets", "{\"board\": \"WorldRecords\"}", token);
       },
       [&](const std::string& token) {
         return api.Call("POST", "/v1/runs/tickets", "{\"board\": \"Nowhere\"}", token);
       }},
  };
  int player = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string secret = "limits-" + std::to_string(++player);
    std::string token = api.TokenFor(secret, "P");
    // More than either allowance (5 and 30), so counting refusals would make the good requests
    // below fail.
    for (int i = 0; i < 40; ++i) ASSERT_GE(c.malformed(token).status, 400) << "refused before it counts";
    for (int i = 0; i < c.allowed; ++i) ASSERT_EQ(c.good(token, i).status, 200) << i;
    const ApiAnswer over = c.good(token, 99);
    EXPECT_EQ(over.status, 429);
    EXPECT_EQ(over.body["error"], "rate_limited");
    // All good requests came at one instant, so the wait is the whole period.
    EXPECT_EQ(over.retryAfter, std::to_string(c.period));
    EXPECT_EQ(c.good(api.TokenFor(secret + "-other", "Q"), 0).status, 200) << "another player is not held up";
    server.clock.Advance(c.period * Second - 1);
    // Signs in again as the same player, because the hour of the rename case outlasts a token.
    token = api.TokenFor(secret, "P");
    EXPECT_EQ(c.good(token, 100).status, 429) << "just under the period";
    server.clock.Advance(1);
    EXPECT_EQ(c.good(token, 101).status, 200);
  }
}

}  // namespace
}  // namespace mtserver
