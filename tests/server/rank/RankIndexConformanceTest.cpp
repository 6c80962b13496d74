// The contract of server/rank/RankIndex.h, run against every rank index: in memory (the
// default) and Redis (several server processes; needs the throwaway Redis of
// tools/test-services.sh). Each is also checked against a plain sorted list.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <thread>
#include <unordered_map>

#include "TestServices.h"
#include "server/rank/MemoryRankIndex.h"
#include "server/rank/RedisRankIndex.h"

namespace mtserver {
namespace {

// Two windows of one board, so a test can tell whether a change to one leaks into the other. The
// all-time window starts at 0, as WindowKey::At gives it.
const WindowKey All{"WorldRecords", Period::All, 0};
const WindowKey Day{"WorldRecords", Period::Day, 86'400};

// The index as the contract describes it: every entry, sorted; ranks counted by hand.
class SortedList {
 public:
  // Keeps one entry per player, replaced only when Improves says so. The outcome does not depend
  // on the order of offers, which the threaded test relies on.
  void Offer(const ScoreEntry& entry) {
    auto held = byPlayer.find(entry.playerId);
    if (held != byPlayer.end() && !Improves(entry, held->second)) return;
    byPlayer[entry.playerId] = entry;
  }
  // The map has no order, so the entries are copied out and sorted on each call. Ranks are then
  // counted the slow, plain way, for every entry against all others, to share no ranking shortcut
  // with the indexes under test.
  std::vector<RankedEntry> All() const {
    std::vector<ScoreEntry> sorted;
    for (const auto& [id, entry] : byPlayer) sorted.push_back(entry);
    std::sort(sorted.begin(), sorted.end(), ListedBefore);
    std::vector<RankedEntry> ranked;
    for (const ScoreEntry& entry : sorted) {
      std::int64_t higher = 0;
      // Only strictly higher scores count, so ties share a rank and the ranks after them are
      // skipped: 90, 90, 70 gives 1, 1, 3.
      for (const ScoreEntry& other : sorted) higher += other.score > entry.score ? 1 : 0;
      ranked.push_back(RankedEntry{higher + 1, entry});
    }
    return ranked;
  }

 private:
  std::unordered_map<PlayerId, ScoreEntry> byPlayer;
};

class RankIndexConformanceTest : public ::testing::TestWithParam<std::string> {
 protected:
  // Make returns null both when no Redis is configured and when opening it fails. The skipped flag
  // tells the two apart, so it is checked first: the one skips the test, the other fails it.
  void SetUp() override {
    index = Make();
    if (skipped) GTEST_SKIP() << TestServices::Missing("MERGETIDE_TEST_REDIS");
    ASSERT_TRUE(index);
  }
  void TearDown() override {
    // TearDown also runs after a skip or a failed SetUp, when index is still null.
    if (index && GetParam() == "redis") index->Retain({});  // this test's keys go
  }

  // An index; for Redis each call gives another client of the same keys, as a second
  // server process would be.
  std::unique_ptr<RankIndex> Make() {
    if (GetParam() == "memory") return std::make_unique<MemoryRankIndex>();
    auto url = TestServices::Redis();
    if (!url) {
      skipped = true;
      return nullptr;
    }
    std::string error;
    auto address = RedisAddress::Parse(*url, error);
    // ASSERT_ macros return without a value, which a function with a result cannot do, so failures
    // here are recorded with EXPECT_ and the null is returned by hand.
    EXPECT_TRUE(address) << error;
    if (!address) return nullptr;
    RedisRankIndex::Settings settings;
    settings.address = *address;
    settings.keyPrefix = prefix;
    // As many connections as OffersFromManyThreadsKeepEachPlayersBest has threads.
    settings.connections = 8;
    auto made = RedisRankIndex::Open(settings, error);
    EXPECT_TRUE(made) << error;
    if (made) made->MarkBuilt();  // as a server does once it has rebuilt it
    return made;
  }

  // GoogleTest builds a new fixture for each test, so the name is drawn once per test and shared
  // by every index Make opens in it.
  std::string prefix = TestServices::UniqueName("mergetide-test:") + ":";
  bool skipped = false;
  std::unique_ptr<RankIndex> index;
};

TEST_P(RankIndexConformanceTest, ListsByScoreThenFirstReachedThenIdWithTiesSharingARank) {
  // Loaded out of order on purpose. Player 2 leads the 90s by reaching the score at 5; players 3
  // and 4 tie at 20 as well and fall back to the id. Three entries above the 70s make their rank
  // 4, and five above the last make it 6.
  index->Load(All, {{5, 70, 10}, {3, 90, 20}, {4, 90, 20}, {2, 90, 5}, {1, 10, 1}, {6, 70, 10}});
  const std::vector<RankedEntry> expected = {
      {1, {2, 90, 5}}, {1, {3, 90, 20}}, {1, {4, 90, 20}}, {4, {5, 70, 10}}, {4, {6, 70, 10}}, {6, {1, 10, 1}},
  };
  EXPECT_EQ(index->Page(All, std::nullopt, 100), expected);
  EXPECT_EQ(index->Count(All), 6u);
  EXPECT_EQ(index->Find(All, 6), (RankedEntry{4, {6, 70, 10}}));
  EXPECT_EQ(index->Find(All, 1), (RankedEntry{6, {1, 10, 1}}));
}

TEST_P(RankIndexConformanceTest, AnAbsentPlayerOrWindowIsEmptyNotAnError) {
  index->Offer(All, {1, 50, 1});
  EXPECT_EQ(index->Find(All, 2), std::nullopt);
  EXPECT_TRUE(index->Around(All, 2, 3).empty());
  EXPECT_EQ(index->Find(Day, 1), std::nullopt);
  EXPECT_EQ(index->Count(Day), 0u);
  EXPECT_TRUE(index->Page(Day, std::nullopt, 10).empty());
  EXPECT_TRUE(index->Page(All, std::nullopt, 0).empty());
}

TEST_P(RankIndexConformanceTest, AnOfferKeepsTheBetterEntryInWhateverOrderOffersCome) {
  struct Step {
    ScoreEntry offered;
    ScoreEntry kept;
  };
  const Step steps[] = {
      {{1, 500, 100}, {1, 500, 100}},
      {{1, 400, 50}, {1, 500, 100}},   // lower, even if earlier
      {{1, 500, 200}, {1, 500, 100}},  // the same score later
      {{1, 500, 90}, {1, 500, 90}},    // the same score earlier
      {{1, 800, 300}, {1, 800, 300}},  // higher
  };
  // The steps build on each other: each offer meets the entry kept by the step before, so their
  // order matters.
  for (const Step& step : steps) {
    index->Offer(All, step.offered);
    EXPECT_EQ(index->Find(All, 1), (RankedEntry{1, step.kept})) << "after offering " << step.offered.score;
  }
  // Replacing an entry must leave no trace of the old one, or the player would be counted twice.
  EXPECT_EQ(index->Count(All), 1u);
}

TEST_P(RankIndexConformanceTest, OfferThenFindOffersEveryWindowThenRanksInOne) {
  index->Load(All, {{2, 900, 1}, {3, 100, 1}});
  index->Load(Day, {{2, 50, 1}});
  struct Step {
    std::vector<std::pair<WindowKey, ScoreEntry>> offers;
    WindowKey window;
    std::optional<RankedEntry> found;
  };
  // The steps run on the same index. The first puts 500 between 900 and 100, so rank 2; the second
  // offers 400, which changes neither window, so the day still shows 500 above player 2's 50.
  const Step steps[] = {
      {{{All, {1, 500, 10}}, {Day, {1, 500, 10}}}, All, RankedEntry{2, {1, 500, 10}}},
      {{{All, {1, 400, 20}}, {Day, {1, 400, 20}}}, Day, RankedEntry{1, {1, 500, 10}}},  // worse: kept as it was
      {{{All, {1, 950, 30}}}, All, RankedEntry{1, {1, 950, 30}}},
      {{}, Day, RankedEntry{1, {1, 500, 10}}},
      {{{Day, {4, 10, 40}}}, All, std::nullopt},  // found where it has no entry
  };
  for (const Step& step : steps) {
    // The player looked up is that of the first offer, or player 1 when the step offers nothing
    // and is a plain find.
    EXPECT_EQ(index->OfferThenFind(step.offers, step.window, step.offers.empty() ? 1 : step.offers[0].second.playerId),
              step.found);
  }
  // The last step did store player 4 in the day window, below 500 and 50, though the find looked
  // elsewhere. The count shows that the all-time window did not gain that player.
  EXPECT_EQ(index->Find(Day, 4), (RankedEntry{3, {4, 10, 40}}));
  EXPECT_EQ(index->Count(All), 3u);
}

TEST_P(RankIndexConformanceTest, LoadReplacesEverythingTheWindowHeld) {
  index->Load(All, {{1, 10, 1}, {2, 20, 2}});
  index->Offer(Day, {1, 5, 1});
  index->Load(All, {{3, 30, 3}});
  EXPECT_EQ(index->Page(All, std::nullopt, 10), (std::vector<RankedEntry>{{1, {3, 30, 3}}}));
  EXPECT_EQ(index->Count(Day), 1u) << "other windows are left alone";
  // An empty load is a real replacement that clears the window, not a call to be ignored.
  index->Load(All, {});
  EXPECT_EQ(index->Count(All), 0u);
}

TEST_P(RankIndexConformanceTest, PagesFollowOnFromTheCursorEvenWhenEntriesMoved) {
  std::vector<ScoreEntry> entries;
  // Integer division makes the pairs: ids 1 to 10 score 50, 40, 40, 30, 30, 20, 20, 10, 10, 0.
  // Pages of three then end between ids 6 and 7, which tie at 20, so a cursor that compared scores
  // alone would skip or repeat an entry.
  for (PlayerId id = 1; id <= 10; ++id) entries.push_back({id, (11 - id) / 2 * 10, id});  // pairs of ties
  index->Load(All, entries);
  const std::vector<RankedEntry> whole = index->Page(All, std::nullopt, 100);
  ASSERT_EQ(whole.size(), 10u);
  std::vector<RankedEntry> walked;
  std::optional<ScoreEntry> cursor;
  // Four pages hold entries and the fifth is empty. The bound of ten ends the loop even if a
  // cursor fails to advance.
  for (int page = 0; page < 10; ++page) {
    auto part = index->Page(All, cursor, 3);
    if (part.empty()) break;
    walked.insert(walked.end(), part.begin(), part.end());
    cursor = part.back().entry;
  }
  EXPECT_EQ(walked, whole);

  // The cursor's player climbs to the top after the first page and a newcomer goes above
  // everyone: the next page still begins right after where the first one ended, by the
  // cursor's value.
  cursor = whole[2].entry;
  index->Offer(All, {whole[2].entry.playerId, 1000, 99});
  index->Offer(All, {11, 2000, 99});
  auto next = index->Page(All, cursor, 2);
  ASSERT_EQ(next.size(), 2u);
  EXPECT_EQ(next[0].entry, whole[3].entry);
  // Player 3 was above this entry before climbing, so only the newcomer adds to the count: ids 11,
  // 3, 1 and 2 are now higher, and player 4 goes from rank 4 to 5.
  EXPECT_EQ(next[0].rank, whole[3].rank + 1) << "ranks are of the window as it is now";
  EXPECT_EQ(next[1].entry, whole[4].entry);

  // A cursor between two entries (its value was never in the window) and past the end.
  auto between = index->Page(All, ScoreEntry{0, whole[5].entry.score, whole[5].entry.reachedAt}, 1);
  ASSERT_EQ(between.size(), 1u);
  EXPECT_EQ(between[0].entry, whole[5].entry) << "an id below every real one sorts just before";
  // The lowest score is 0, so a cursor at -1 lies past the last entry.
  EXPECT_TRUE(index->Page(All, ScoreEntry{999, -1, 0}, 5).empty());
}

TEST_P(RankIndexConformanceTest, AroundAPlayerStopsAtTheTopAndTheBottom) {
  std::vector<ScoreEntry> entries;
  // Scores fall as ids rise, without ties, so a player's id is also the rank.
  for (PlayerId id = 1; id <= 7; ++id) entries.push_back({id, 100 - id, 0});
  index->Load(All, entries);
  auto ids = [](const std::vector<RankedEntry>& list) {
    std::vector<PlayerId> out;
    for (const auto& ranked : list) out.push_back(ranked.entry.playerId);
    return out;
  };
  // A side cut off by the edge is not made up for on the other: player 1 gets three rows, not
  // five.
  EXPECT_EQ(ids(index->Around(All, 1, 2)), (std::vector<PlayerId>{1, 2, 3}));
  EXPECT_EQ(ids(index->Around(All, 4, 2)), (std::vector<PlayerId>{2, 3, 4, 5, 6}));
  EXPECT_EQ(ids(index->Around(All, 7, 2)), (std::vector<PlayerId>{5, 6, 7}));
  EXPECT_EQ(ids(index->Around(All, 4, 0)), (std::vector<PlayerId>{4}));
  EXPECT_EQ(ids(index->Around(All, 4, 100)).size(), 7u);
  // Ranks count from the top of the window, not of the slice.
  EXPECT_EQ(index->Around(All, 6, 1).front().rank, 5);
}

TEST_P(RankIndexConformanceTest, RetainForgetsEveryWindowNotLive) {
  const WindowKey nextDay{"WorldRecords", Period::Day, 2 * 86'400};
  const WindowKey otherBoard{"OtherBoard", Period::All, 0};
  index->Offer(All, {1, 1, 1});
  index->Offer(Day, {1, 1, 1});
  index->Offer(nextDay, {1, 1, 1});
  index->Offer(otherBoard, {1, 1, 1});
  // The day left out is the earlier one. The Redis index may keep a day later than the live ones,
  // as RedisRankIndexTest shows, so that case is no part of the common contract.
  const WindowKey live[] = {All, nextDay};
  index->Retain(live);
  EXPECT_EQ(index->Count(All), 1u);
  EXPECT_EQ(index->Count(nextDay), 1u);
  EXPECT_EQ(index->Count(Day), 0u);
  EXPECT_EQ(index->Count(otherBoard), 0u);
  EXPECT_EQ(index->Find(Day, 1), std::nullopt);
  index->Offer(Day, {2, 5, 5});
  EXPECT_EQ(index->Find(Day, 2), (RankedEntry{1, {2, 5, 5}})) << "a forgotten window starts afresh";
}

TEST_P(RankIndexConformanceTest, AgreesWithASortedListUnderRandomOffers) {
  // A fixed seed, with plain remainders instead of library distributions, gives the same offers on
  // every run, so a failing round can be repeated.
  std::mt19937 random(20261230);
  SortedList model;
  std::vector<ScoreEntry> loaded;
  for (PlayerId id = 1; id <= 60; ++id) {
    loaded.push_back({id, static_cast<Score>(random() % 30), static_cast<Micros>(random() % 50)});
  }
  index->Load(All, loaded);
  // Each id occurs once in the loaded list, so offering the entries one by one leaves the model
  // with the same content as the load.
  for (const ScoreEntry& entry : loaded) model.Offer(entry);
  for (int round = 0; round < 12; ++round) {
    for (int i = 0; i < 40; ++i) {
      // Few players and few scores, so ties and replaced entries are common.
      const ScoreEntry entry{static_cast<PlayerId>(1 + random() % 120), static_cast<Score>(random() % 30),
                             static_cast<Micros>(random() % 50)};
      index->Offer(All, entry);
      model.Offer(entry);
    }
    const std::vector<RankedEntry> expected = model.All();
    ASSERT_EQ(index->Page(All, std::nullopt, 1000), expected) << "round " << round;
    ASSERT_EQ(index->Count(All), expected.size());
    for (int probe = 0; probe < 10; ++probe) {
      const std::size_t at = random() % expected.size();
      const RankedEntry& want = expected[at];
      ASSERT_EQ(index->Find(All, want.entry.playerId), want);
      const std::size_t around = random() % 4;
      // The positions are unsigned, so the subtraction is guarded against wrapping below zero. At
      // position 1 with 3 around, the slice runs from 0 up to, but not including, 5.
      const std::size_t from = at >= around ? at - around : 0;
      const std::size_t to = std::min(expected.size(), at + around + 1);
      ASSERT_EQ(index->Around(All, want.entry.playerId, around),
                std::vector<RankedEntry>(expected.begin() + from, expected.begin() + to));
      const std::size_t limit = 1 + random() % 7;
      const std::size_t end = std::min(expected.size(), at + 1 + limit);
      // The page starts after the cursor's own entry. For the last entry both ends of the expected
      // range meet, so an empty page is wanted.
      ASSERT_EQ(index->Page(All, want.entry, limit),
                std::vector<RankedEntry>(expected.begin() + at + 1, expected.begin() + end));
    }
  }
}

TEST_P(RankIndexConformanceTest, OffersFromManyThreadsKeepEachPlayersBest) {
  constexpr int Threads = 8;
  constexpr int PerThread = 60;
  // Sized before the threads start and never resized while they run. Each thread appends only to
  // its own list, so the lists need no lock and the index is the only thing contended for.
  std::vector<std::vector<ScoreEntry>> offered(Threads);
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t) {
    threads.emplace_back([&, t] {
      std::mt19937 random(t + 1);
      for (int i = 0; i < PerThread; ++i) {
        const ScoreEntry entry{static_cast<PlayerId>(1 + random() % 10), static_cast<Score>(random() % 100),
                               static_cast<Micros>(random() % 1000)};
        offered[t].push_back(entry);
        index->Offer(All, entry);
      }
    });
  }
  // The joins must come before the lists are read, and they ensure that every offer has finished.
  for (auto& thread : threads) thread.join();
  // Replaying the lists thread by thread is not the order the index saw, but the best entry per
  // player is the same in any order.
  SortedList model;
  for (const auto& list : offered) {
    for (const ScoreEntry& entry : list) model.Offer(entry);
  }
  EXPECT_EQ(index->Page(All, std::nullopt, 100), model.All());
}

// The parameter doubles as the suffix of the test name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(RankIndexes, RankIndexConformanceTest, ::testing::Values("memory", "redis"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace mtserver
