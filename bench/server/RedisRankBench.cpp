// The Redis rank index at scale: loading it, one player's rank, a top page, the rows around a
// player and offers, each timed one call at a time (p50/p99) from one client, then ranks
// looked up by many clients at once (as many server threads would).
//   tools/test-services.sh build/release/bench/server/mergetide_redis_rank_bench [players]
// (default 1000000; the Redis is the one in MERGETIDE_TEST_REDIS, its keys removed at the end).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "Percentiles.h"
#include "server/rank/RedisRankIndex.h"

using namespace mtserver;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  const std::int64_t players = argc > 1 ? std::atoll(argv[1]) : 1'000'000;
  const char* url = std::getenv("MERGETIDE_TEST_REDIS");
  if (url == nullptr || players < 1) {
    std::fprintf(stderr, "usage: MERGETIDE_TEST_REDIS=redis://127.0.0.1:PORT %s [players]\n", argv[0]);
    return 2;
  }
  std::string error;
  RedisRankIndex::Settings settings;
  settings.address = *RedisAddress::Parse(url, error);
  settings.keyPrefix = "mergetide-bench:";
  settings.connections = 32;
  settings.timeout = std::chrono::milliseconds(30'000);
  auto index = RedisRankIndex::Open(settings, error);
  if (!index) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  index->MarkBuilt();  // as a server does once it has rebuilt it
  const WindowKey all{"WorldRecords", Period::All, 0};

  std::mt19937_64 random(1);
  // Scores like a real board: most players low, few high, many ties.
  std::vector<ScoreEntry> entries;
  entries.reserve(static_cast<std::size_t>(players));
  std::exponential_distribution<double> spread(1.0 / 20'000);
  for (PlayerId id = 1; id <= players; ++id) {
    entries.push_back(ScoreEntry{id, std::min<Score>(MaxScore, static_cast<Score>(spread(random))),
                                 static_cast<Micros>(random() % 1'000'000'000)});
  }
  auto start = Clock::now();
  index->Load(all, std::move(entries));
  std::printf("load %lld players into Redis         %.2f s (count %llu)\n", static_cast<long long>(players),
              Nanos(start) / 1e9, static_cast<unsigned long long>(index->Count(all)));

  std::uniform_int_distribution<PlayerId> anyone(1, players);
  Percentiles find, page, cursorPage, around, offer;
  for (int i = 0; i < 20'000; ++i) {
    const PlayerId id = anyone(random);
    start = Clock::now();
    auto ranked = index->Find(all, id);
    find.Add(Nanos(start));
    if (!ranked) return 1;
  }
  for (int i = 0; i < 5'000; ++i) {
    start = Clock::now();
    auto rows = index->Page(all, std::nullopt, 50);
    page.Add(Nanos(start));
    if (rows.size() != 50) return 1;
  }
  for (int i = 0; i < 5'000; ++i) {
    // A page deep in the board, after the entry of a random player (the binary search).
    auto from = index->Find(all, anyone(random));
    start = Clock::now();
    auto rows = index->Page(all, from->entry, 50);
    cursorPage.Add(Nanos(start));
  }
  for (int i = 0; i < 20'000; ++i) {
    const PlayerId id = anyone(random);
    start = Clock::now();
    auto rows = index->Around(all, id, 5);
    around.Add(Nanos(start));
    if (rows.empty()) return 1;
  }
  for (int i = 0; i < 20'000; ++i) {
    const ScoreEntry entry{anyone(random), static_cast<Score>(spread(random)) + 1000, 2'000'000'000 + i};
    start = Clock::now();
    index->Offer(all, entry);
    offer.Add(Nanos(start));
  }
  find.Print("rank of one player (Find)");
  page.Print("top page of 50 (Page)");
  cursorPage.Print("a page of 50 after a cursor");
  around.Print("me with 5 around (Around)");
  offer.Print("a better score (Offer)");

  // Many server threads asking at once: 32 clients for two seconds.
  constexpr int Clients = 32;
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> done{0};
  std::vector<Percentiles> each(Clients);
  std::vector<std::thread> clients;
  const auto began = Clock::now();
  for (int c = 0; c < Clients; ++c) {
    clients.emplace_back([&, c] {
      std::mt19937_64 own(c + 100);
      for (int i = 0; i < 1'000'000 && !stop; ++i) {
        const auto at = Clock::now();
        auto ranked = index->Find(all, anyone(own));
        each[c].Add(Nanos(at));
        if (ranked) ++done;
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(2));
  stop = true;
  for (auto& client : clients) client.join();
  const double seconds = Nanos(began) / 1e9;
  Percentiles together;
  for (const auto& part : each) together.Merge(part);
  together.Print("Find, 32 clients at once");
  std::printf("Find throughput, 32 clients         %.0f lookups/s\n", static_cast<double>(done.load()) / seconds);
  std::printf("entries after offers                %llu\n", static_cast<unsigned long long>(index->Count(all)));
  index->Retain({});
  return 0;
}
