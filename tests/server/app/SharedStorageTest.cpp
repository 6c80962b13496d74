// Several server processes on one PostgreSQL and one Redis (--db, --redis): each answers with
// what the others wrote. Needs the throwaway services of tools/test-services.sh.

#include <gtest/gtest.h>

#include <filesystem>
#include <hiredis/hiredis.h>
#include <httplib.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <thread>

#include "OwnRedis.h"
#include "TempDir.h"
#include "TestServices.h"
#include "server/app/ServerApp.h"
#include "server/core/ManualClock.h"
#include "server/core/NameCache.h"
#include "server/rank/RedisConnection.h"
#include "support/BuildPaths.h"

namespace mtserver {
namespace {

// 2027-01-06 12:00 UTC, a Wednesday.
constexpr Micros Noon = 1'799'236'800LL * 1'000'000;

// One server on a free loopback port, on the shared database and Redis, with a data dir of its
// own (one data dir belongs to one server) holding the same signing key as the others, as
// servers behind one proxy share their key.
class SharedServer {
 public:
  SharedServer(const std::string& dataDir, const std::string& db, const std::string& redis)
      : clock(Noon), log(DevNull()) {
    ServerConfig config;
    config.port = 0;
    config.dataDir = dataDir;
    config.limits = AbuseSettings{0, 0, 0, 0, 0};
    config.threads = 8;
    config.accessLog = false;
    config.db = db;
    config.redis = redis;
    config.verify = false;  // plain submits rank here
    config.checkerProgram = MERGETIDE_SERVER_BINARY;
    app = ServerApp::Start(config, clock, log, error);
    if (app) thread = std::thread([this] { app->Serve(); });
  }
  ~SharedServer() {
    if (!app) return;
    app->Stop();
    thread.join();
  }

  // The answer to one request, as JSON (null when not JSON), with its status.
  std::pair<int, nlohmann::json> Call(const std::string& method, const std::string& path,
                                      const nlohmann::json& body = nullptr, const std::string& token = {}) {
    httplib::Client client("127.0.0.1", app->Port());
    client.set_read_timeout(10, 0);
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    auto result = method == "GET"   ? client.Get(path.c_str(), headers)
                  : method == "PUT" ? client.Put(path.c_str(), headers, body.dump(), "application/json")
                                    : client.Post(path.c_str(), headers, body.dump(), "application/json");
    if (!result) return {0, nullptr};
    auto json = nlohmann::json::parse(result->body, nullptr, false);
    return {result->status, json.is_discarded() ? nlohmann::json() : json};
  }
  std::string SignIn(const std::string& device, const std::string& name) {
    auto [status, body] = Call("POST", "/v1/auth/device",
                               {{"device_secret", "device-secret-" + device + std::string(24, 'x')}, {"name", name}});
    return status == 200 ? body["token"].get<std::string>() : std::string();
  }

  ManualClock clock;
  std::string error;
  std::unique_ptr<ServerApp> app;

 private:
  static std::FILE* DevNull() {
    static std::FILE* devNull = std::fopen("/dev/null", "w");
    return devNull;
  }

  LogSink log;
  std::thread thread;
};

class SharedStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto db = TestServices::Postgres();
    auto redis = TestServices::Redis();
    if (!db) GTEST_SKIP() << TestServices::Missing("MERGETIDE_TEST_POSTGRES");
    if (!redis) GTEST_SKIP() << TestServices::Missing("MERGETIDE_TEST_REDIS");
    scratch = std::make_unique<PostgresScratch>(*db);
    prefix = TestServices::UniqueName("mergetide-test-") + ":";
    redisUrl = *redis + "?prefix=" + prefix;
  }

  // Forgets every key of this test, as a Redis that restarted without its data would.
  void EmptyRedis() {
    std::string error;
    RedisConnection redis(*RedisAddress::Parse(redisUrl, error), std::chrono::milliseconds(2000));
    RedisReplyPtr keys = redis.Command({"KEYS", prefix + "*"});
    ASSERT_TRUE(keys && keys->type == REDIS_REPLY_ARRAY) << redis.Error();
    for (std::size_t i = 0; i < keys->elements; ++i) {
      redis.Command({"DEL", std::string(keys->element[i]->str, keys->element[i]->len)});
    }
  }

  std::unique_ptr<SharedServer> Start() {
    // The first server makes the key; each later one gets a copy in its own data dir.
    const std::string own = dir / ("server" + std::to_string(started++));
    if (started > 1) {
      std::filesystem::create_directories(own);
      std::filesystem::copy_file(dir / "server0/signing.key", own + "/signing.key");
    }
    auto server = std::make_unique<SharedServer>(own, scratch->Url(), redisUrl);
    EXPECT_TRUE(server->app) << server->error;
    return server;
  }

  TempDir dir;
  int started = 0;  // servers started so far
  std::unique_ptr<PostgresScratch> scratch;
  std::string prefix;
  std::string redisUrl;
};

TEST_F(SharedStorageTest, EachServerRanksWhatTheOthersWrote) {
  auto first = Start();
  auto second = Start();
  ASSERT_TRUE(first->app && second->app);

  const std::string ann = first->SignIn("ann", "Ann");
  ASSERT_FALSE(ann.empty());
  EXPECT_EQ(first->Call("POST", "/v1/leaderboards/WorldRecords/scores", {{"score", 500}}, ann).second["rank"], 1);

  const std::string bob = second->SignIn("bob", "Bob");
  ASSERT_FALSE(bob.empty());
  auto [status, bobs] = second->Call("POST", "/v1/leaderboards/WorldRecords/scores", {{"score", 900}}, bob);
  ASSERT_EQ(status, 200);
  EXPECT_EQ(bobs["rank"], 1);

  // Ann's token works on the second server, and her rank there counts Bob's score from it.
  auto [meStatus, me] = second->Call("GET", "/v1/leaderboards/WorldRecords/me?period=day&around=1", nullptr, ann);
  ASSERT_EQ(meStatus, 200);
  EXPECT_EQ(me["rank"], 2);
  EXPECT_EQ(me["score"], 500);

  auto [topStatus, top] = first->Call("GET", "/v1/leaderboards/WorldRecords?period=all&limit=10");
  ASSERT_EQ(topStatus, 200);
  ASSERT_EQ(top["entries"].size(), 2u);
  EXPECT_EQ(top["entries"][0]["name"], "Bob");
  EXPECT_EQ(top["entries"][1]["name"], "Ann");

  // A signed-in device is the same player on either server.
  const std::string annAgain = second->SignIn("ann", "Someone else");
  auto [againStatus, again] = second->Call("GET", "/v1/leaderboards/WorldRecords/me?period=all", nullptr, annAgain);
  ASSERT_EQ(againStatus, 200);
  EXPECT_EQ(again["score"], 500);
}

TEST_F(SharedStorageTest, ARenameShowsAtOnceOnItsServerAndWithinAMinuteOnTheOthers) {
  auto first = Start();
  auto second = Start();
  ASSERT_TRUE(first->app && second->app);
  const std::string ann = first->SignIn("ann", "Ann");
  ASSERT_FALSE(ann.empty());
  ASSERT_EQ(first->Call("POST", "/v1/leaderboards/WorldRecords/scores", {{"score", 500}}, ann).first, 200);
  const auto topName = [](SharedServer& server) {
    auto [status, top] = server.Call("GET", "/v1/leaderboards/WorldRecords?limit=5");
    return status == 200 && !top["entries"].empty() ? top["entries"][0]["name"] : nlohmann::json();
  };
  ASSERT_EQ(topName(*first), "Ann");
  ASSERT_EQ(topName(*second), "Ann");  // both servers have named their top page
  ASSERT_EQ(first->Call("PUT", "/v1/players/me", {{"name", "Annika"}}, ann).first, 200);
  EXPECT_EQ(topName(*first), "Annika");
  second->clock.Advance(NameCache::MaxAgeMicros + 1);
  EXPECT_EQ(topName(*second), "Annika") << "a name older than the name cache trusts is read again";
}

TEST_F(SharedStorageTest, AServerJoiningLaterFindsTheRanksWithoutARebuild) {
  auto first = Start();
  ASSERT_TRUE(first->app);
  const std::string ann = first->SignIn("ann", "Ann");
  ASSERT_EQ(first->Call("POST", "/v1/leaderboards/WorldRecords/scores", {{"score", 42}}, ann).first, 200);

  auto late = Start();
  ASSERT_TRUE(late->app);
  auto [status, top] = late->Call("GET", "/v1/leaderboards/WorldRecords?period=week&limit=5");
  ASSERT_EQ(status, 200);
  ASSERT_EQ(top["entries"].size(), 1u);
  EXPECT_EQ(top["entries"][0]["score"], 42);
}

TEST_F(SharedStorageTest, AServerStartingAfterRedisLostItsDataRebuildsFromTheStore) {
  {
    auto first = Start();
    ASSERT_TRUE(first->app);
    const std::string ann = first->SignIn("ann", "Ann");
    ASSERT_EQ(first->Call("POST", "/v1/leaderboards/WorldRecords/scores", {{"score", 77}}, ann).first, 200);
  }
  EmptyRedis();
  auto next = Start();
  ASSERT_TRUE(next->app);
  auto [status, top] = next->Call("GET", "/v1/leaderboards/WorldRecords?period=all&limit=5");
  ASSERT_EQ(status, 200);
  ASSERT_EQ(top["entries"].size(), 1u);
  EXPECT_EQ(top["entries"][0]["score"], 77);
}

// A Redis that goes away under a running server (SQLite store, ranks in Redis): every answer
// that needs a rank is 503 in the error shape with Retry-After, never empty rows or rank 0.
TEST(RedisOutage, AnswersNeedingRanksAre503WithRetryAfterWhileTheStoreStillAnswers) {
  OwnRedis redis;
  if (!redis.Up()) GTEST_SKIP() << "redis-server is not installed (run tools/setup.sh)";
  TempDir dir;
  SharedServer server(dir.Path(), "", redis.Url());
  ASSERT_TRUE(server.app) << server.error;
  const std::string ann = server.SignIn("ann", "Ann");
  ASSERT_FALSE(ann.empty());
  ASSERT_EQ(server.Call("POST", "/v1/leaderboards/WorldRecords/scores", {{"score", 500}}, ann).second["rank"], 1);
  // The server now keeps this top page, which it cannot tell is current once Redis is gone.
  ASSERT_EQ(server.Call("GET", "/v1/leaderboards/WorldRecords?limit=10").first, 200);

  redis.Stop();
  httplib::Client client("127.0.0.1", server.app->Port());
  client.set_read_timeout(10, 0);
  const httplib::Headers signedIn{{"Authorization", "Bearer " + ann}};
  struct Case {
    const char* method;
    const char* path;
  };
  for (const Case& c : {Case{"GET", "/v1/leaderboards/WorldRecords?limit=10"},
                        Case{"GET", "/v1/leaderboards/WorldRecords/me?period=day"},
                        Case{"POST", "/v1/leaderboards/WorldRecords/scores"}, Case{"GET", "/?period=week"}}) {
    auto answer = std::string_view(c.method) == "GET"
                      ? client.Get(c.path, signedIn)
                      : client.Post(c.path, signedIn, R"({"score": 600})", "application/json");
    ASSERT_TRUE(answer) << c.path;
    EXPECT_EQ(answer->status, 503) << c.path << ": " << answer->body;
    EXPECT_EQ(answer->get_header_value("Retry-After"), "5") << c.path;
    const auto body = nlohmann::json::parse(answer->body, nullptr, false);
    ASSERT_TRUE(body.is_object()) << c.path;
    EXPECT_EQ(body["error"], "unavailable") << c.path;
    EXPECT_TRUE(body["message"].is_string()) << c.path;
  }
  EXPECT_FALSE(server.SignIn("bob", "Bob").empty()) << "sign-in needs no ranks";
}

}  // namespace
}  // namespace mtserver
