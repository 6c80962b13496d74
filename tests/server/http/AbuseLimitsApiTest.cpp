#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestServer.h"
#include "http/ApiClient.h"

namespace mtserver {
namespace {

constexpr Micros Second = 1'000'000;

class AbuseLimitsApiTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Up()); }

  TempDir dir;
  TestServer server{dir.Path(), AbuseSettings{2, 60, 30}};
  ApiClient api{server};
};

TEST_F(AbuseLimitsApiTest, OneSubmitEachTwoSecondsJustUnderAndJustOver) {
  const std::string token = api.TokenFor("a", "A");
  ASSERT_EQ(api.Submit(token, 1).status, 200);
  server.clock.Advance(2 * Second - 1);
  const ApiAnswer early = api.Submit(token, 2);
  EXPECT_EQ(early.status, 429);
  EXPECT_EQ(early.retryAfter, "1");
  EXPECT_EQ(early.body["error"], "rate_limited");
  server.clock.Advance(1);
  EXPECT_EQ(api.Submit(token, 3).status, 200);
  EXPECT_EQ(api.Submit(api.TokenFor("b", "B"), 3).status, 200) << "another player is not held up";
}

TEST_F(AbuseLimitsApiTest, SixtySubmitsAnHourThenWait) {
  const std::string token = api.TokenFor("a", "A");
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(api.Submit(token, i).status, 200) << i;
    server.clock.Advance(2 * Second);
  }
  const ApiAnswer over = api.Submit(token, 99);
  EXPECT_EQ(over.status, 429);
  EXPECT_GT(std::stoi(over.retryAfter), 2);
  server.clock.Advance(std::stoi(over.retryAfter) * Second - 1);
  const std::string later = api.TokenFor("a", "A");  // the first token has expired by now
  EXPECT_EQ(api.Submit(later, 100).status, 429) << "just under an hour after the first";
  server.clock.Advance(1);
  EXPECT_EQ(api.Submit(later, 100).status, 200);
}

TEST_F(AbuseLimitsApiTest, ThirtySignInsAMinuteFromOneAddress) {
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
  for (int i = 0; i < 40; ++i) {
    ASSERT_EQ(api.Call("POST", "/v1/auth/device", "{\"device_secret\": 1}").status, 400);
    ASSERT_EQ(api.SignIn("x" + std::to_string(i), "").status, 400) << "an empty name";
  }
  for (int i = 0; i < 30; ++i) ASSERT_EQ(api.SignIn("d" + std::to_string(i), "D").status, 200) << i;
  EXPECT_EQ(api.SignIn("d30", "D").status, 429) << "the thirty-first, not the hundred-and-eleventh";
  server.clock.Advance(60 * Second);
  const std::string fresh = api.TokenFor("d1", "D");
  for (int i = 0; i < 70; ++i) {
    ASSERT_EQ(api.Submit(fresh, "many").status, 400);
    ASSERT_EQ(api.Submit(fresh, -5).status, 400);
  }
  EXPECT_EQ(api.Submit(fresh, 5).status, 200);
}

TEST_F(AbuseLimitsApiTest, ZeroSwitchesTheLimitsOff) {
  TempDir other;
  TestServer open{other.Path(), AbuseSettings{0, 0, 0}};
  ApiClient client{open};
  for (int i = 0; i < 40; ++i) ASSERT_EQ(client.SignIn("d" + std::to_string(i), "D").status, 200);
  const std::string token = client.TokenFor("d0", "D");
  for (int i = 0; i < 80; ++i) ASSERT_EQ(client.Submit(token, i).status, 200) << i;
}

}  // namespace
}  // namespace mtserver
