// The PostgreSQL store at scale: importing players, scanning them back for a rank index
// rebuild, and durable submits and sign-ins from many threads at once (p50/p99).
//   MERGETIDE_SERVICES_FSYNC=on tools/test-services.sh
//       build/release/bench/server/mergetide_postgres_store_bench [players]
// (default 1000000; the database is the one in MERGETIDE_TEST_POSTGRES, in a schema of its
// own that is dropped at the end).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <pqxx/pqxx>
#include <random>
#include <thread>

#include "Percentiles.h"
#include "server/model/WindowKey.h"
#include "server/store/PostgresStore.h"

using namespace mtserver;
using Clock = std::chrono::steady_clock;

namespace {
// Runs `call(thread, random)` from `threads` threads for `seconds`; prints p50/p99 and the rate.
template <class Call>
void Hammer(const char* what, int threads, int seconds, Call call) {
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> failed{0};
  // One element per thread, sized before the threads start, so samples are added without a lock
  // and read only after the joins.
  std::vector<Percentiles> each(threads);
  std::vector<std::thread> workers;
  const auto began = Clock::now();
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      // Seeded by thread number: threads draw different sequences, and each thread's own sequence
      // repeats from run to run.
      std::mt19937_64 random(t + 1);
      for (int i = 0; i < 10'000'000 && !stop; ++i) {
        const auto at = Clock::now();
        // A failed call is counted here and still timed below, so it is part of both the
        // percentiles and the rate.
        if (!call(random)) ++failed;
        each[t].Add(Nanos(at));
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  stop = true;
  for (auto& worker : workers) worker.join();
  // Taken after the joins, because calls in flight when stop was set are finished and counted too.
  // The rate therefore divides by the real span, which can exceed the requested seconds.
  const double elapsed = Nanos(began) / 1e9;
  Percentiles together;
  for (const auto& part : each) together.Merge(part);
  const std::size_t calls = together.Count();
  together.Print(what);
  std::printf("%-34s %.0f calls/s, %llu failed\n", "", static_cast<double>(calls) / elapsed,
              static_cast<unsigned long long>(failed.load()));
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is not a number becomes 0 here and ends in the usage message.
  const std::int64_t players = argc > 1 ? std::atoll(argv[1]) : 1'000'000;
  const char* base = std::getenv("MERGETIDE_TEST_POSTGRES");
  if (base == nullptr || players < 1) {
    std::fprintf(stderr, "usage: MERGETIDE_TEST_POSTGRES=postgresql://... %s [players]\n", argv[0]);
    return 2;
  }
  const std::string schema = "bench_store";
  {
    // The nontransaction applies each statement at once, so the schema exists before the store
    // opens. The block's end closes this connection.
    pqxx::connection admin(base);
    pqxx::nontransaction work(admin);
    // A run that returned early leaves its schema behind; this clears it so the import starts from
    // nothing.
    work.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
    work.exec("CREATE SCHEMA " + schema);
  }
  PostgresStore::Settings settings;
  // %3D is an encoded equals sign: the option sets search_path, so unqualified table names resolve
  // in the bench schema. The base URL must not have a query part of its own, since one is appended
  // here.
  settings.url = std::string(base) + "?options=-csearch_path%3D" + schema;
  // As many as the threads Hammer is given below.
  settings.connections = 32;
  StoreFailure failure;
  auto store = PostgresStore::Open(settings, failure);
  if (!store) {
    std::fprintf(stderr, "%s\n", failure.detail.c_str());
    return 1;
  }
  const Micros now = 1'767'052'800'000'000;  // a Wednesday
  const std::vector<WindowKey> windows = {WindowKey::At("WorldRecords", Period::All, now),
                                          WindowKey::At("WorldRecords", Period::Week, now),
                                          WindowKey::At("WorldRecords", Period::Day, now)};
  std::mt19937_64 random(1);
  // The rate is 1/20,000, so scores average about 20,000, with many low ones and a long thin tail
  // of high ones.
  std::exponential_distribution<double> spread(1.0 / 20'000);
  std::vector<ImportedPlayer> imported(static_cast<std::size_t>(players));
  for (std::int64_t i = 0; i < players; ++i) {
    ImportedPlayer& player = imported[static_cast<std::size_t>(i)];
    // The sign-in run at the end builds the same string from an index, so both must change
    // together.
    player.deviceHash = std::string(24, 'd') + std::to_string(i);
    player.name = "Player " + std::to_string(i);
    // The modulus is in microseconds: each best was reached less than 1,000 seconds before now,
    // never after it.
    const ScoreEntry best{0, static_cast<Score>(spread(random)), now - static_cast<Micros>(random() % 1'000'000'000)};
    // The same best goes into all three windows, so a million players make three million rows to
    // import.
    for (const WindowKey& window : windows) player.bests.emplace_back(window, best);
  }
  auto start = Clock::now();
  auto ids = store->Import(imported);
  if (!ids) {
    std::fprintf(stderr, "import: %s\n", ids.Failure().detail.c_str());
    return 1;
  }
  std::printf("import %lld players, 3 bests each    %.2f s\n", static_cast<long long>(players), Nanos(start) / 1e9);
  imported.clear();

  start = Clock::now();
  std::uint64_t visited = 0;
  auto scanned = store->ScanWindows(windows, [&](const WindowKey&, const ScoreEntry&) { ++visited; });
  if (!scanned) return 1;
  std::printf("scan %llu bests (a rebuild's read)   %.2f s\n", static_cast<unsigned long long>(visited),
              Nanos(start) / 1e9);

  // Draws positions in the imported ids, not player ids; both ends are inclusive, hence players -
  // 1.
  std::uniform_int_distribution<std::int64_t> anyone(0, players - 1);
  // Shared by the submitting threads: each increment yields a distinct time, the first being now +
  // 1, so every submit is later than all imported bests.
  std::atomic<Micros> clock{now};
  Hammer("submit, 32 threads (durable)", 32, 3, [&](std::mt19937_64& own) {
    const PlayerId id = ids.Value()[static_cast<std::size_t>(anyone(own))];
    return store->SubmitBest({id, static_cast<Score>(spread(own)), ++clock, windows}).Ok();
  });
  {
    // The names of a page of 50 (every list answer asks for them), one call at a time.
    Percentiles names;
    for (int i = 0; i < 5'000; ++i) {
      std::vector<PlayerId> page(50);
      // Drawn before the clock starts, so the sample covers the Names call alone. The same player
      // can appear twice in a page.
      for (PlayerId& id : page) id = ids.Value()[static_cast<std::size_t>(anyone(random))];
      const auto at = Clock::now();
      auto read = store->Names(page);
      names.Add(Nanos(at));
      if (!read) return 1;
    }
    names.Print("names of 50 players, one caller");
  }
  // Here Hammer times the whole callback, so drawing the 50 ids is included, unlike in the
  // single-caller figures above.
  Hammer("names of 50 players, 32 threads", 32, 2, [&](std::mt19937_64& own) {
    std::vector<PlayerId> page(50);
    for (PlayerId& id : page) id = ids.Value()[static_cast<std::size_t>(anyone(own))];
    return store->Names(page).Ok();
  });
  Hammer("sign-in of a known device, 32 thr.", 32, 2, [&](std::mt19937_64& own) {
    // The number is below players, so the hash is always one that was imported.
    return store->SignInDevice(std::string(24, 'd') + std::to_string(anyone(own)), "x").Ok();
  });
  // The store is let go before the schema it works in is dropped.
  store.reset();
  pqxx::connection admin(base);
  pqxx::nontransaction work(admin);
  work.exec("DROP SCHEMA " + schema + " CASCADE");
  return 0;
}
