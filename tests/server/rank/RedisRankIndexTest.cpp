// What only the Redis rank index does: several servers sharing one index, windows opened by
// a server whose clock runs ahead, and a Redis that is not there. The RankIndex contract
// itself is in RankIndexConformanceTest.cpp.

#include "server/rank/RedisRankIndex.h"

#include "server/rank/RedisConnection.h"

#include <gtest/gtest.h>

#include <functional>

#include "OwnRedis.h"
#include "TestServices.h"

namespace mtserver {
namespace {

const WindowKey All{"WorldRecords", Period::All, 0};
const WindowKey Today{"WorldRecords", Period::Day, 10 * 86'400};
const WindowKey Tomorrow{"WorldRecords", Period::Day, 11 * 86'400};
const WindowKey Yesterday{"WorldRecords", Period::Day, 9 * 86'400};

class RedisRankIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto url = TestServices::Redis();
    if (!url) GTEST_SKIP() << TestServices::Missing("MERGETIDE_TEST_REDIS");
    std::string error;
    address = *RedisAddress::Parse(*url, error);
    first = Open();
    second = Open();
    ASSERT_TRUE(first && second);
  }
  void TearDown() override {
    if (first) first->Retain({});
  }

  std::unique_ptr<RedisRankIndex> Open() {
    RedisRankIndex::Settings settings;
    settings.address = address;
    settings.keyPrefix = prefix;
    std::string error;
    auto index = RedisRankIndex::Open(settings, error);
    EXPECT_TRUE(index) << error;
    if (index) index->MarkBuilt();  // as a server does once it has rebuilt it
    return index;
  }

  // What FLUSHALL does to this test's keys (the Redis is shared with other tests): all gone.
  void Forget() {
    RedisConnection admin(address, std::chrono::milliseconds(2000));
    ASSERT_TRUE(admin.Command({"EVAL", "for _, k in ipairs(redis.call('KEYS', ARGV[1])) do redis.call('DEL', k) end return 1",
                               "0", prefix + "*"}))
        << admin.Error();
  }

  RedisAddress address;
  std::string prefix = TestServices::UniqueName("mergetide-test:") + ":";
  std::unique_ptr<RedisRankIndex> first;   // as one server process
  std::unique_ptr<RedisRankIndex> second;  // as another
};

TEST_F(RedisRankIndexTest, ServersSharingRedisSeeOneRanking) {
  first->Offer(All, {1, 300, 10});
  second->Offer(All, {2, 500, 20});
  second->Offer(All, {1, 200, 5});  // worse than what the first server offered: ignored
  EXPECT_EQ(first->Find(All, 1), (RankedEntry{2, {1, 300, 10}}));
  EXPECT_EQ(second->Find(All, 2), (RankedEntry{1, {2, 500, 20}}));
  second->Load(All, {{3, 100, 1}});
  EXPECT_EQ(first->Count(All), 1u);
}

TEST_F(RedisRankIndexTest, ARebuildIsMarkedForEveryServer) {
  Forget();
  EXPECT_FALSE(second->Built());
  first->Load(All, {{1, 300, 10}});
  EXPECT_FALSE(second->Built()) << "a window loaded is not a whole index";
  first->MarkBuilt();
  EXPECT_TRUE(second->Built());
}

TEST_F(RedisRankIndexTest, OnceItsDataIsLostEveryReadAndOfferFailsUntilItIsRebuilt) {
  int lost = 0;
  RedisRankIndex::Settings settings;
  settings.address = address;
  settings.keyPrefix = prefix;
  settings.log = [](std::string_view) {};
  settings.onLost = [&lost] { ++lost; };
  std::string error;
  auto watched = RedisRankIndex::Open(settings, error);
  ASSERT_TRUE(watched) << error;
  watched->Load(All, {{1, 300, 10}, {2, 200, 20}});
  // A top page kept in this process, at the version the load gave the window.
  ASSERT_EQ(watched->Page(All, std::nullopt, 10).size(), 2u);

  Forget();
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"Offer", [&] { watched->Offer(All, ScoreEntry{3, 60, 11}); }},
      {"OfferThenFind", [&] {
         const std::pair<WindowKey, ScoreEntry> offers[] = {{All, {3, 60, 11}}};
         watched->OfferThenFind(offers, All, 3);
       }},
      {"Find", [&] { watched->Find(All, 1); }},
      {"top Page", [&] { watched->Page(All, std::nullopt, 10); }},
      {"Page after a cursor", [&] { watched->Page(All, ScoreEntry{1, 300, 10}, 10); }},
      {"Around", [&] { watched->Around(All, 1, 2); }},
      {"Count", [&] { watched->Count(All); }},
  };
  for (const auto& [name, call] : calls) EXPECT_THROW(call(), RankIndexUnavailable) << name << ": no answer from what is left";
  EXPECT_EQ(lost, 7);

  // Rebuilt with other rows: the load gives the window the same version number as before the
  // loss, and still the page kept from before is not taken for current.
  watched->Load(All, {{4, 900, 1}});
  watched->MarkBuilt();
  const std::vector<RankedEntry> top = watched->Page(All, std::nullopt, 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].entry.playerId, 4);
  EXPECT_EQ(second->Find(All, 4), (RankedEntry{1, {4, 900, 1}}));
}

TEST_F(RedisRankIndexTest, RetainKeepsADayAServerWithAClockAheadHasOpened) {
  first->Offer(Yesterday, {1, 1, 1});
  first->Offer(Today, {1, 2, 2});
  second->Offer(Tomorrow, {2, 3, 3});  // its clock passed midnight already
  const WindowKey live[] = {All, Today};
  first->Retain(live);
  EXPECT_EQ(first->Count(Yesterday), 0u);
  EXPECT_EQ(first->Count(Today), 1u);
  EXPECT_EQ(first->Count(Tomorrow), 1u);
  const WindowKey later[] = {All, Tomorrow};
  second->Retain(later);
  EXPECT_EQ(first->Count(Today), 0u);
  EXPECT_EQ(first->Count(Tomorrow), 1u);
}

TEST_F(RedisRankIndexTest, EntriesAtTheEdgesOfTheirRangesKeepTheirOrder) {
  // Moments before 1970 and ids past 2^32 go through the member encoding unchanged.
  const std::vector<ScoreEntry> entries = {
      {5'000'000'000, 1'000'000'000, -1}, {1, 1'000'000'000, -1}, {2, 1'000'000'000, 0}, {3, 0, -5'000'000}};
  first->Load(All, entries);
  EXPECT_EQ(second->Page(All, std::nullopt, 10),
            (std::vector<RankedEntry>{{1, entries[1]}, {1, entries[0]}, {1, entries[2]}, {4, entries[3]}}));
}

TEST(RedisRankIndexAbsentTest, NothingListeningIsReportedAtOpen) {
  RedisRankIndex::Settings settings;
  std::string error;
  settings.address = *RedisAddress::Parse("redis://:secret-word@127.0.0.1:1", error);
  settings.timeout = std::chrono::milliseconds(500);
  EXPECT_FALSE(RedisRankIndex::Open(settings, error));
  EXPECT_NE(error.find("127.0.0.1:1"), std::string::npos) << error;
  EXPECT_EQ(error.find("secret-word"), std::string::npos) << "a password never reaches the log";
}

TEST_F(RedisRankIndexTest, ATopPageKeptByOneServerShowsEveryChangeAnotherMakesToTheTop) {
  std::vector<ScoreEntry> entries;
  for (PlayerId id = 1; id <= 300; ++id) entries.push_back({id, 10'000 - id, id});
  second->Load(All, entries);
  const auto top = [&](std::size_t limit) { return first->Page(All, std::nullopt, limit); };
  ASSERT_EQ(top(50).front().entry.playerId, 1);  // read once, kept
  ASSERT_EQ(top(50).front().entry.playerId, 1);  // unchanged: the kept page

  struct Step {
    const char* what;
    std::function<void()> change;
    PlayerId first;        // the top entry afterwards
    PlayerId fiftieth;     // and the 50th
    std::size_t count101;  // entries of a 101-long top page
  };
  const Step steps[] = {
      {"an offer far below the top", [&] { second->Offer(All, {400, 1, 400}); }, 1, 50, 101},
      {"a new first", [&] { second->Offer(All, {401, 20'000, 401}); }, 401, 49, 101},
      {"an offer at position 101", [&] { second->Offer(All, {402, 10'000 - 100, 0}); }, 401, 49, 101},
      {"a player rising into the 50th place", [&] { second->Offer(All, {250, 10'000 - 49, 1}); }, 401, 250, 101},
      // The 101st place holds 99 (score 9901, reached at 99): a tie reached earlier goes just ahead of it.
      {"a tie taking the 101st place", [&] { second->Offer(All, {403, 10'000 - 99, 98}); }, 401, 250, 101},
      {"a tie just below the 101st place", [&] { second->Offer(All, {404, 10'000 - 99, 500}); }, 401, 250, 101},
      {"a reload", [&] { second->Load(All, {{7, 5, 5}}); }, 7, 7, 1},
      {"an offer pipelined with a find",
       [&] {
         const std::pair<WindowKey, ScoreEntry> offers[] = {{All, {8, 6, 6}}};
         second->OfferThenFind(offers, All, 8);
       },
       8, 7, 2},
  };
  for (const Step& step : steps) {
    step.change();
    const std::vector<RankedEntry> fifty = top(50);
    ASSERT_FALSE(fifty.empty()) << step.what;
    EXPECT_EQ(fifty.front().entry.playerId, step.first) << step.what;
    EXPECT_EQ(fifty.back().entry.playerId, step.fiftieth) << step.what;
    EXPECT_EQ(top(101).size(), step.count101) << step.what;
    EXPECT_EQ(top(101), second->Page(All, std::nullopt, 101)) << step.what;
    EXPECT_EQ(top(101), Open()->Page(All, std::nullopt, 101)) << step.what << ": a server that kept no page";
  }
}

TEST_F(RedisRankIndexTest, OfferThenFindWorksOnARedisThatForgotItsScripts) {
  std::string error;
  RedisConnection admin(address, std::chrono::milliseconds(2000));
  ASSERT_TRUE(admin.Command({"SCRIPT", "FLUSH"})) << admin.Error();
  const std::pair<WindowKey, ScoreEntry> offers[] = {{All, {7, 300, 5}}, {Today, {7, 300, 5}}};
  EXPECT_EQ(first->OfferThenFind(offers, All, 7), (RankedEntry{1, {7, 300, 5}}));
  EXPECT_EQ(second->Find(Today, 7), (RankedEntry{1, {7, 300, 5}}));
}

TEST(RedisRankIndexOutage, CallsThatNeedRedisThrowOnceItIsGoneAndTheRestKeepQuiet) {
  OwnRedis redis;
  if (!redis.Up()) GTEST_SKIP() << "redis-server is not installed (run tools/setup.sh)";
  std::string error;
  RedisRankIndex::Settings settings;
  settings.address = *RedisAddress::Parse(redis.Url(), error);
  settings.timeout = std::chrono::milliseconds(500);
  settings.log = [](std::string_view) {};
  auto index = RedisRankIndex::Open(settings, error);
  ASSERT_TRUE(index) << error;
  index->MarkBuilt();  // as a server does once it has rebuilt it
  index->Offer(All, ScoreEntry{1, 50, 10});
  ASSERT_TRUE(index->Find(All, 1));

  redis.Stop();
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"Offer", [&] { index->Offer(All, ScoreEntry{2, 60, 11}); }},
      {"Find", [&] { index->Find(All, 1); }},
      {"Page", [&] { index->Page(All, std::nullopt, 10); }},
      {"Around", [&] { index->Around(All, 1, 2); }},
      {"Count", [&] { index->Count(All); }},
  };
  for (const auto& [name, call] : calls) EXPECT_THROW(call(), RankIndexUnavailable) << name;
  // A rebuild or a trim that cannot reach Redis keeps what it had, as before.
  EXPECT_NO_THROW(index->Load(Today, {ScoreEntry{3, 1, 1}}));
  EXPECT_NO_THROW(index->Retain(std::vector<WindowKey>{All}));
}

}  // namespace
}  // namespace mtserver
