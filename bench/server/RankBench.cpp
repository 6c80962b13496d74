// The rank index at scale: building it, and one player's rank, a top page and the rows
// around a player, each timed one call at a time (p50/p99), plus offers while it is big.
//   mergetide_rank_bench [players]   (default 10000000)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "Percentiles.h"
#include "server/rank/WindowRanking.h"

using namespace mtserver;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  const std::int64_t players = argc > 1 ? std::atoll(argv[1]) : 10'000'000;
  std::mt19937_64 random(1);
  // Scores like a real board: most players low, few high, many ties.
  std::vector<ScoreEntry> entries;
  entries.reserve(static_cast<std::size_t>(players));
  std::exponential_distribution<double> spread(1.0 / 20'000);
  for (PlayerId id = 1; id <= players; ++id) {
    entries.push_back(ScoreEntry{id, std::min<Score>(MaxScore, static_cast<Score>(spread(random))),
                                 static_cast<Micros>(random() % 1'000'000'000)});
  }
  WindowRanking ranking;
  auto start = Clock::now();
  ranking.Load(std::move(entries));
  std::printf("load %lld players                   %.2f s\n", static_cast<long long>(players), Nanos(start) / 1e9);

  std::uniform_int_distribution<PlayerId> anyone(1, players);
  Percentiles find, page, around, offer;
  for (int i = 0; i < 200'000; ++i) {
    const PlayerId id = anyone(random);
    start = Clock::now();
    auto ranked = ranking.Find(id);
    find.Add(Nanos(start));
    if (!ranked) return 1;
  }
  for (int i = 0; i < 20'000; ++i) {
    start = Clock::now();
    auto rows = ranking.Page(std::nullopt, 50);
    page.Add(Nanos(start));
    if (rows.size() != 50) return 1;
  }
  for (int i = 0; i < 50'000; ++i) {
    const PlayerId id = anyone(random);
    start = Clock::now();
    auto rows = ranking.Around(id, 5);
    around.Add(Nanos(start));
    if (rows.empty()) return 1;
  }
  for (int i = 0; i < 100'000; ++i) {
    const PlayerId id = anyone(random);
    const ScoreEntry entry{id, static_cast<Score>(spread(random)) + 1000, 2'000'000'000 + i};
    start = Clock::now();
    ranking.Offer(entry);
    offer.Add(Nanos(start));
  }
  find.Print("rank of one player (Find)");
  page.Print("top page of 50 (Page)");
  around.Print("me with 5 around (Around)");
  offer.Print("a better score (Offer)");
  std::printf("entries after offers                %llu\n", static_cast<unsigned long long>(ranking.Count()));
  return 0;
}
