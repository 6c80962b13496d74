// A load client of our own against the real mergetide-server on loopback.
//   mergetide_server_load --mode mixed    80 % reads (top page, me, version file), 20 % submits
//   mergetide_server_load --mode version  the version file alone
//   mergetide_server_load --mode start    only the start: the seeded store loaded into the index
//   mergetide_server_load --mode web      half the connections load the web board (GET /, pages 1 to 10
//                                         of 100 rows), the other half the mixed API load beside them
// Flags: --players N (seeded straight into the store, default 1000000), --seconds S (10),
// --connections C (64, each one keep-alive connection on a thread of its own),
// --data-dir DIR (kept, and reused when already seeded with N players; default a scratch dir),
// --db postgresql://... and --redis redis://... (the server's storage for several servers: the
// players are seeded into that database, which must hold none yet; tools/test-services.sh
// starts throwaway ones), --server BINARY (another build of mergetide-server, to compare two
// builds on one machine in one sitting; default the one built beside this benchmark),
// --scores uniform|seeded (submitted scores: uniform up to 10^6, so three in four land in the
// top 100 of the seeded board, as a stress of the top; or drawn like the seeded bests, as
// players of a live board score).
// Every loop stops after S seconds or 10 million requests, whichever comes first.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Percentiles.h"
#include "SeededPlayers.h"
#include "server/auth/SigningKeyFile.h"
#include "server/auth/TokenSigner.h"
#include "server/config/VersionFile.h"
#include "server/core/SystemClock.h"
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

using namespace mtserver;
using SteadyClock = std::chrono::steady_clock;

namespace {

struct Options {
  std::string mode = "mixed";
  std::int64_t players = 1'000'000;
  int seconds = 10;
  int connections = 64;
  std::string dataDir;
  std::string db;
  std::string redis;
  std::string server = MERGETIDE_SERVER_BINARY;
  bool seededScores = false;
};

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Writes `players` players, each with an all-time best, straight into the store.
bool Seed(const std::string& dir, const std::string& db, std::int64_t players) {
  StoreFailure failure;
  std::unique_ptr<Store> store;
  if (db.empty()) {
    store = SqliteStore::Open(dir + "/leaderboard.db", failure);
  } else {
    PostgresStore::Settings settings;
    settings.url = db;
    store = PostgresStore::Open(settings, failure);
  }
  if (!store) {
    std::fprintf(stderr, "seed: %s\n", failure.detail.c_str());
    return false;
  }
  SeededPlayers seeded;
  const auto started = SteadyClock::now();
  constexpr std::int64_t Chunk = 200'000;
  for (std::int64_t first = 1; first <= players; first += Chunk) {
    std::vector<ImportedPlayer> batch;
    for (std::int64_t id = first; id < first + Chunk && id <= players; ++id) batch.push_back(seeded.Next(id));
    auto ids = store->Import(batch);
    if (!ids) {
      std::fprintf(stderr, "seed: %s\n", ids.Failure().detail.c_str());
      return false;
    }
  }
  std::printf("seeded %lld players in %.1f s\n", static_cast<long long>(players),
              std::chrono::duration<double>(SteadyClock::now() - started).count());
  return true;
}

// The server as a child process; its log in the data dir.
struct Server {
  pid_t pid = -1;
  int port = 0;
  double startSeconds = 0;
  std::string log;

  bool Start(const std::string& dir, const Options& options) {
    log = dir + "/server.log";
    std::remove(log.c_str());
    const auto started = SteadyClock::now();
    pid = ::fork();
    if (pid == 0) {
      std::FILE* out = std::freopen(log.c_str(), "w", stderr);
      (void)out;
      std::vector<const char*> arguments = {options.server.c_str(), "--data-dir", dir.c_str(), "--port", "0",
                                            "--bind", "127.0.0.1"};
      if (!options.db.empty()) arguments.insert(arguments.end(), {"--db", options.db.c_str()});
      if (!options.redis.empty()) arguments.insert(arguments.end(), {"--redis", options.redis.c_str()});
      arguments.push_back("--no-verify");  // the load's submits are plain scores
      arguments.push_back(nullptr);
      ::execv(options.server.c_str(), const_cast<char* const*>(arguments.data()));
      ::_exit(127);
    }
    const std::regex listening("listening on 127\\.0\\.0\\.1:([0-9]+)");
    for (int i = 0; i < 120'000; ++i) {
      std::smatch found;
      const std::string text = ReadAll(log);
      if (std::regex_search(text, found, listening)) {
        port = std::stoi(found[1]);
        startSeconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
        return true;
      }
      if (::waitpid(pid, nullptr, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::fprintf(stderr, "the server did not start:\n%s", ReadAll(log).c_str());
    return false;
  }
  void Stop() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
};

enum class Op { Top, Me, Version, Submit, Board };
constexpr int OpCount = 5;
constexpr const char* OpNames[] = {"GET top page (limit 50)", "GET me (around 5)", "GET /version.txt",
                                   "POST score", "GET web board page (100 rows)"};

struct Tally {
  Percentiles latency[OpCount];
  std::map<int, std::int64_t> statuses;
  std::int64_t failures = 0;
};

void RunClient(int port, const Options& options, const TokenSigner& tokens, bool versionOnly, bool board, int seed,
               SteadyClock::time_point until, Tally& tally) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_read_timeout(10, 0);
  // Fresh draws each run, so a rerun's submits are new bests as often as the first run's.
  std::mt19937_64 random(static_cast<std::uint64_t>(seed) * 7919 + std::random_device{}());
  std::uniform_int_distribution<PlayerId> anyone(1, options.players);
  std::exponential_distribution<double> likeTheSeeded(1.0 / 20'000);  // as Seed draws the bests
  const Micros now = SystemClock().Now();
  for (std::int64_t i = 0; i < 10'000'000 && SteadyClock::now() < until; ++i) {
    const int roll = static_cast<int>(random() % 100);
    const Op op = board ? Op::Board : versionOnly ? Op::Version : roll < 30 ? Op::Top : roll < 60 ? Op::Me : roll < 80 ? Op::Version : Op::Submit;
    const PlayerId player = anyone(random);
    const auto started = SteadyClock::now();
    const auto send = [&]() -> httplib::Result {
      switch (op) {
        case Op::Top: return client.Get("/v1/leaderboards/WorldRecords?limit=50");
        case Op::Me:
          return client.Get("/v1/leaderboards/WorldRecords/me", {{"Authorization", "Bearer " + tokens.Issue(player, now)}});
        case Op::Version: return client.Get("/version.txt");
        case Op::Board: {
          // Most views are of the first page; the rest of pages 2 to 10.
          const int page = roll < 70 ? 1 : 2 + roll % 9;
          return client.Get(page == 1 ? std::string("/") : "/?page=" + std::to_string(page),
                            {{"Accept-Language", "en-US,en;q=0.9"}});
        }
        case Op::Submit: break;
      }
      return client.Post("/v1/leaderboards/WorldRecords/scores", {{"Authorization", "Bearer " + tokens.Issue(player, now)}},
                         "{\"score\": " +
                             std::to_string(options.seededScores
                                                ? std::min<Score>(MaxScore, static_cast<Score>(likeTheSeeded(random)))
                                                : static_cast<Score>(random() % 1'000'000)) +
                             "}",
                         "application/json");
    };
    httplib::Result result = send();
    const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - started).count();
    if (!result) {
      ++tally.failures;
      continue;
    }
    tally.latency[static_cast<int>(op)].Add(nanos);
    ++tally.statuses[result->status];
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--mode") options.mode = value;
    else if (flag == "--players") options.players = std::stoll(value);
    else if (flag == "--seconds") options.seconds = std::clamp(std::stoi(value), 1, 600);
    else if (flag == "--connections") options.connections = std::clamp(std::stoi(value), 1, 1024);
    else if (flag == "--data-dir") options.dataDir = value;
    else if (flag == "--db") options.db = value;
    else if (flag == "--redis") options.redis = value;
    else if (flag == "--server") options.server = value;
    else if (flag == "--scores" && (value == "uniform" || value == "seeded")) options.seededScores = value == "seeded";
    else {
      std::fprintf(stderr, "unknown flag %s\n", flag.c_str());
      return 2;
    }
  }
  bool scratch = false;
  if (options.dataDir.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mergetide-load-XXXXXX").string();
    options.dataDir = ::mkdtemp(pattern.data());
    scratch = true;
  }
  std::filesystem::create_directories(options.dataDir);
  const std::string marker = options.dataDir + "/seeded-" + std::to_string(options.players);
  if (!std::filesystem::exists(marker)) {
    if (!Seed(options.dataDir, options.db, options.players)) return 1;
    std::ofstream(marker) << "seeded\n";
  }
  bool made = false;
  std::string error;
  VersionFile::Ensure(options.dataDir + "/version.txt", MERGETIDE_VERSION, made, error);
  auto key = SigningKeyFile::LoadOrCreate(options.dataDir + "/signing.key", error);
  if (!key) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const TokenSigner tokens(*key, 3600);

  Server server;
  if (!server.Start(options.dataDir, options)) return 1;
  std::printf("server start with %lld players: %.2f s from exec to listening\n", static_cast<long long>(options.players),
              server.startSeconds);
  std::printf("%s", ReadAll(server.log).c_str());
  if (options.mode != "start") {
    const bool versionOnly = options.mode == "version";
    const bool web = options.mode == "web";
    std::vector<Tally> tallies(static_cast<std::size_t>(options.connections));
    std::vector<std::thread> clients;
    const auto started = SteadyClock::now();
    const auto until = started + std::chrono::seconds(options.seconds);
    for (int c = 0; c < options.connections; ++c) {
      clients.emplace_back(RunClient, server.port, std::cref(options), std::cref(tokens), versionOnly, web && c % 2 == 0,
                           c + 1, until,
                           std::ref(tallies[static_cast<std::size_t>(c)]));
    }
    for (auto& client : clients) client.join();
    const double elapsed = std::chrono::duration<double>(SteadyClock::now() - started).count();
    Tally total;
    Percentiles all;
    for (Tally& tally : tallies) {
      for (int op = 0; op < OpCount; ++op) {
        total.latency[op].Merge(tally.latency[op]);
        all.Merge(tally.latency[op]);
      }
      for (auto [status, count] : tally.statuses) total.statuses[status] += count;
      total.failures += tally.failures;
    }
    std::printf("\n%s load, %d keep-alive connections, %.1f s, %lld players\n", options.mode.c_str(),
                options.connections, elapsed, static_cast<long long>(options.players));
    std::printf("requests/s                         %.0f\n", static_cast<double>(all.Count()) / elapsed);
    all.Print("every request");
    if (web) {
      std::printf("web board page views/s            %.0f\n",
                  static_cast<double>(total.latency[static_cast<int>(Op::Board)].Count()) / elapsed);
    }
    for (int op = 0; op < OpCount; ++op) {
      if (total.latency[op].Count() > 0) total.latency[op].Print(OpNames[op]);
    }
    for (auto [status, count] : total.statuses) std::printf("status %d: %lld\n", status, static_cast<long long>(count));
    std::printf("connection failures: %lld\n", static_cast<long long>(total.failures));
  }
  server.Stop();
  if (scratch) std::filesystem::remove_all(options.dataDir);
  return 0;
}
