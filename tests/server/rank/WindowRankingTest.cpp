#include "server/rank/WindowRanking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "server/rank/MemoryRankIndex.h"

namespace mtserver {
namespace {

// The plain model the ranking must agree with: every player's best in a map, sorted on demand.
class SortedList {
 public:
  void Offer(const ScoreEntry& entry) {
    auto [slot, added] = bests.try_emplace(entry.playerId, entry);
    if (!added && Improves(entry, slot->second)) slot->second = entry;
  }
  std::vector<RankedEntry> Ranked() const {
    std::vector<ScoreEntry> sorted;
    for (const auto& [id, entry] : bests) sorted.push_back(entry);
    std::sort(sorted.begin(), sorted.end(), ListedBefore);
    // Rank: 1 + how many have a strictly higher score, i.e. the place of the first of a tie.
    std::vector<RankedEntry> out;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
      const bool tied = i > 0 && sorted[i].score == sorted[i - 1].score;
      out.push_back(RankedEntry{tied ? out.back().rank : static_cast<std::int64_t>(i) + 1, sorted[i]});
    }
    return out;
  }

 private:
  std::map<PlayerId, ScoreEntry> bests;
};

std::vector<RankedEntry> AllPages(const WindowRanking& ranking, std::size_t pageSize) {
  std::vector<RankedEntry> all;
  std::optional<ScoreEntry> after;
  for (;;) {
    auto page = ranking.Page(after, pageSize);
    all.insert(all.end(), page.begin(), page.end());
    if (page.size() < pageSize) return all;
    after = page.back().entry;
  }
}

TEST(WindowRanking, AgreesWithASortedListUnderRandomOffers) {
  std::mt19937_64 random(7);
  WindowRanking ranking;
  SortedList model;
  // Few distinct scores, so ties are common; enough entries for many block splits.
  std::uniform_int_distribution<PlayerId> player(1, 3000);
  std::uniform_int_distribution<Score> score(0, 40);
  for (int i = 0; i < 20'000; ++i) {
    const ScoreEntry entry{player(random), score(random), static_cast<Micros>(random() % 5000)};
    ranking.Offer(entry);
    model.Offer(entry);
    if (i % 4000 == 3999) {
      const auto expected = model.Ranked();
      ASSERT_EQ(AllPages(ranking, 37), expected) << "after " << i + 1 << " offers";
      ASSERT_EQ(ranking.Count(), expected.size());
      for (std::size_t k = 0; k < expected.size(); k += 97) {
        ASSERT_EQ(ranking.Find(expected[k].entry.playerId), expected[k]);
      }
    }
  }
}

TEST(WindowRanking, LoadGivesTheSameRankingAsOffers) {
  std::mt19937_64 random(3);
  std::vector<ScoreEntry> entries;
  SortedList model;
  for (PlayerId id = 1; id <= 5000; ++id) {
    entries.push_back(ScoreEntry{id, static_cast<Score>(random() % 100), static_cast<Micros>(random() % 1000)});
    model.Offer(entries.back());
  }
  WindowRanking ranking;
  ranking.Load(entries);
  EXPECT_EQ(AllPages(ranking, 100), model.Ranked());
  // Offers after a load still land in place.
  ranking.Offer(ScoreEntry{42, 1000, 5});
  model.Offer(ScoreEntry{42, 1000, 5});
  ranking.Offer(ScoreEntry{9999, 0, 0});
  model.Offer(ScoreEntry{9999, 0, 0});
  EXPECT_EQ(AllPages(ranking, 64), model.Ranked());
}

TEST(WindowRanking, TiesShareARankAndListWhoReachedItFirst) {
  WindowRanking ranking;
  ranking.Offer({1, 90, 300});
  ranking.Offer({2, 90, 100});
  ranking.Offer({3, 70, 50});
  ranking.Offer({4, 95, 400});
  const auto page = ranking.Page(std::nullopt, 10);
  ASSERT_EQ(page.size(), 4u);
  EXPECT_EQ(page[0], (RankedEntry{1, {4, 95, 400}}));
  EXPECT_EQ(page[1], (RankedEntry{2, {2, 90, 100}}));
  EXPECT_EQ(page[2], (RankedEntry{2, {1, 90, 300}}));
  EXPECT_EQ(page[3], (RankedEntry{4, {3, 70, 50}}));
}

TEST(WindowRanking, KeepsTheBestWhateverOrderOffersArriveIn) {
  WindowRanking ranking;
  ranking.Offer({1, 200, 20});
  ranking.Offer({1, 100, 10});  // an older, lower submit finishing late
  EXPECT_EQ(ranking.Find(1)->entry, (ScoreEntry{1, 200, 20}));
  ranking.Offer({1, 200, 30});  // the same score later: the first reach stays
  EXPECT_EQ(ranking.Find(1)->entry.reachedAt, 20);
  EXPECT_EQ(ranking.Count(), 1u);
}

TEST(WindowRanking, PagesContinueAfterTheCursorEvenWhenEntriesMove) {
  WindowRanking ranking;
  for (PlayerId id = 1; id <= 10; ++id) ranking.Offer({id, 100 - id, 0});
  const auto first = ranking.Page(std::nullopt, 4);
  ASSERT_EQ(first.size(), 4u);
  // Player 9 jumps to the top between the two pages: the second page neither repeats nor skips a stayer.
  ranking.Offer({9, 500, 1});
  const auto second = ranking.Page(first.back().entry, 4);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0].entry.playerId, 5);
  EXPECT_EQ(second[0].rank, 6);  // one more player is above now
  EXPECT_TRUE(ranking.Page(ScoreEntry{0, -1, 0}, 4).empty());
}

TEST(WindowRanking, AroundStopsAtTheTopAndTheBottom) {
  WindowRanking ranking;
  for (PlayerId id = 1; id <= 2500; ++id) ranking.Offer({id, 10'000 - id, 0});
  struct Case {
    PlayerId player;
    std::size_t around;
    PlayerId first;
    std::size_t count;
  };
  const Case cases[] = {
      {1, 3, 1, 4},            // the top: nothing above
      {2, 3, 1, 5},            // one above
      {1500, 10, 1490, 21},    // the middle, across block edges
      {2500, 2, 2498, 3},      // the bottom: nothing below
      {1200, 0, 1200, 1},      // only me
  };
  for (const Case& c : cases) {
    const auto rows = ranking.Around(c.player, c.around);
    ASSERT_EQ(rows.size(), c.count) << "player " << c.player;
    EXPECT_EQ(rows.front().entry.playerId, c.first) << "player " << c.player;
    EXPECT_EQ(rows.front().rank, c.first);
  }
  EXPECT_TRUE(ranking.Around(99'999, 3).empty());
  EXPECT_FALSE(ranking.Find(99'999).has_value());
}

TEST(MemoryRankIndex, KeepsWindowsApartAndForgetsEndedOnes) {
  MemoryRankIndex index;
  const WindowKey all{"WorldRecords", Period::All, 0};
  const WindowKey day{"WorldRecords", Period::Day, 86'400};
  index.Offer(all, {1, 50, 0});
  index.Offer(day, {2, 70, 0});
  EXPECT_EQ(index.Count(all), 1u);
  EXPECT_EQ(index.Find(day, 2)->rank, 1);
  EXPECT_FALSE(index.Find(all, 2).has_value());
  const WindowKey live[] = {all};
  index.Retain(live);
  EXPECT_EQ(index.Count(day), 0u);
  EXPECT_EQ(index.Count(all), 1u);
}

}  // namespace
}  // namespace mtserver
