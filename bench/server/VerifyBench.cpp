// Replay checks, measured on the real programs of this build, on loopback only:
//   1. one check alone: `mergetide-server --check-replay SCORE` on a recorded 5-minute autoplay
//      game, its CPU time (the child's, start-up included) against the game seconds it covers;
//      and a check refused from the file's head, which is the cost of the process alone;
//   2. verified submits per second per core: a server with its default pool (one checker less
//      than the cores) is sent U uploads at once and every run is waited for; the CPU of the
//      server and all its checkers (from /proc) over the verified runs;
//   3. reads while the pool is saturated: U more uploads, and 8 threads ask for the top page
//      (API, 50 rows) and the web board (100 rows) of a seeded board of N players until the last
//      of them is decided.
// mergetide_verify_bench [--players N (100000)] [--uploads U (3 per checker)] [--seconds S (60)]
// Every loop is bounded in count and in time.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Percentiles.h"
#include "SeededPlayers.h"
#include "server/core/SystemClock.h"
#include "server/store/SqliteStore.h"

using namespace mtserver;
using SteadyClock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

double CpuSeconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs `argv` with `input` on its standard input and its output dropped; its CPU seconds and
// its standard output.
double RunChild(std::vector<std::string> argv, const std::string& input, std::string& output) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::close(in[0]), ::close(in[1]), ::close(out[0]), ::close(out[1]);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  std::thread writer([&] {
    std::size_t at = 0;
    while (at < input.size()) {
      const ssize_t wrote = ::write(in[1], input.data() + at, input.size() - at);
      if (wrote <= 0) break;
      at += static_cast<std::size_t>(wrote);
    }
    ::close(in[1]);
  });
  char buffer[4096];
  for (ssize_t got; (got = ::read(out[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(got));
  ::close(out[0]);
  writer.join();
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  return CpuSeconds(usage);
}

// CPU seconds of process `pid` and of the children it has waited for, from /proc.
double ProcessCpu(pid_t pid) {
  std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::vector<std::string> after;
  for (std::string field; fields >> field;) after.push_back(field);
  // After the name: state is field 3, utime 14, stime 15, cutime 16, cstime 17 (from 1).
  if (after.size() < 15) return 0;
  const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
  return (std::stod(after[11]) + std::stod(after[12]) + std::stod(after[13]) + std::stod(after[14])) / ticks;
}

// Seeds `players` players with all-time bests straight into the store in `dir`.
bool Seed(const std::string& dir, std::int64_t players) {
  StoreFailure failure;
  auto store = SqliteStore::Open(dir + "/leaderboard.db", failure);
  if (!store) {
    std::fprintf(stderr, "seed: %s\n", failure.detail.c_str());
    return false;
  }
  SeededPlayers seeded;
  std::vector<ImportedPlayer> batch;
  for (std::int64_t id = 1; id <= players; ++id) batch.push_back(seeded.Next(id));
  return static_cast<bool>(store->Import(batch));
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t players = 100'000;
  int uploads = 0;
  int seconds = 60;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--players") players = std::stoll(argv[i + 1]);
    else if (flag == "--uploads") uploads = std::stoi(argv[i + 1]);
    else if (flag == "--seconds") seconds = std::stoi(argv[i + 1]);
  }
  std::string pattern = (fs::temp_directory_path() / "mergetide-verify-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  const std::string dir = pattern;

  // The game: seed 22's first autoplay game, about five minutes.
  const std::string record = std::string(MERGETIDE_GAME_BINARY) +
                             " --headless --autoplay --seed 22 --seconds 400 --scene Main --server http://127.0.0.1:9"
                             " --data-dir '" + dir + "/game' --trace '" + dir + "/game.jsonl' >/dev/null 2>&1";
  if (std::system(record.c_str()) != 0) {
    std::fprintf(stderr, "the game did not record its replay\n");
    return 1;
  }
  const std::string replay = ReadAll(dir + "/game/replays/0001.mtreplay");
  std::smatch found;
  const std::string trace = ReadAll(dir + "/game.jsonl");
  if (!std::regex_search(trace, found, std::regex("\"event\":\"end_panel_shown\",\"score\":([0-9]+)"))) return 1;
  const std::string score = found[1].str();

  // 1. One check alone, three times; the median.
  std::vector<double> cpu;
  double gameSeconds = 0;
  for (int i = 0; i < 3; ++i) {
    std::string verdict;
    cpu.push_back(RunChild({MERGETIDE_SERVER_BINARY, "--check-replay", score}, replay, verdict));
    const auto json = nlohmann::json::parse(verdict, nullptr, false);
    if (!json.is_object() || !json["verified"].get<bool>()) {
      std::fprintf(stderr, "the check did not verify the game: %s\n", verdict.c_str());
      return 1;
    }
    gameSeconds = json["game_seconds"].get<double>();
  }
  std::sort(cpu.begin(), cpu.end());
  std::string refusal;
  const double processOnly =
      RunChild({MERGETIDE_SERVER_BINARY, "--check-replay", std::to_string(std::stoll(score) + 1)}, replay, refusal);
  std::printf("replay: %zu bytes, %.1f game s, score %s\n", replay.size(), gameSeconds, score.c_str());
  std::printf("one check: %.3f CPU s (median of 3) = %.0f game s per CPU s; the check process alone %.1f ms CPU\n",
              cpu[1], gameSeconds / cpu[1], processOnly * 1e3);

  // 2 and 3. A server with its default pool, saturated by uploads, read meanwhile.
  fs::create_directories(dir + "/server");
  if (!Seed(dir + "/server", players)) return 1;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const int checkers = static_cast<int>(std::max(1u, cores - 1));
  if (uploads == 0) uploads = 3 * checkers;
  const pid_t server = ::fork();
  if (server == 0) {
    std::FILE* log = std::freopen((dir + "/server.log").c_str(), "w", stderr);
    (void)log;
    ::execl(MERGETIDE_SERVER_BINARY, MERGETIDE_SERVER_BINARY, "--data-dir", (dir + "/server").c_str(), "--port", "0",
            "--bind", "127.0.0.1", "--submit-interval", "0", "--submits-per-hour", "0", "--signins-per-minute", "0",
            "--access-log", "off", "--verify-queue", "100000", nullptr);
    ::_exit(127);
  }
  int port = 0;
  for (int i = 0; i < 3000 && port == 0; ++i) {
    std::smatch listening;
    const std::string log = ReadAll(dir + "/server.log");
    if (std::regex_search(log, listening, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) port = std::stoi(listening[1]);
    else std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (port == 0) {
    ::kill(server, SIGKILL);
    std::fprintf(stderr, "the server did not start\n");
    return 1;
  }
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(30, 0);
  auto signIn = client.Post("/v1/auth/device", R"({"device_secret":"bench-device-secret-0123456789abcdef","name":"Bench"})",
                            "application/json");
  if (!signIn || signIn->status != 200) return 1;
  const std::string token = nlohmann::json::parse(signIn->body)["token"].get<std::string>();
  const httplib::Headers auth{{"Authorization", "Bearer " + token}};

  // Uploads `uploads` copies of the game and waits for every run (bounded in time); how many
  // were verified.
  const auto batch = [&](std::atomic<bool>* done) {
    std::vector<std::string> runs;
    for (int i = 0; i < uploads; ++i) {
      auto queued = client.Post(("/v1/runs?board=WorldRecords&score=" + score).c_str(), auth, replay,
                                "application/octet-stream");
      if (queued && queued->status == 202) runs.push_back(nlohmann::json::parse(queued->body)["run_id"].get<std::string>());
    }
    int verified = 0;
    const auto until = SteadyClock::now() + std::chrono::seconds(seconds);
    for (const std::string& run : runs) {
      for (int i = 0; i < 100 && SteadyClock::now() < until; ++i) {
        auto state = client.Get(("/v1/runs/" + run + "?wait=10").c_str(), auth);
        if (!state || state->status != 200) break;
        const std::string status = nlohmann::json::parse(state->body)["status"].get<std::string>();
        if (status == "verified") ++verified;
        if (status == "verified" || status == "refused") break;
      }
    }
    if (done) *done = true;
    return verified;
  };

  // 2. The pool alone.
  const double cpuBefore = ProcessCpu(server);
  auto started = SteadyClock::now();
  const int verified = batch(nullptr);
  const double wall = std::chrono::duration<double>(SteadyClock::now() - started).count();
  const double serverCpu = ProcessCpu(server) - cpuBefore;
  std::printf("pool of %d checkers: %d of %d uploads verified in %.2f s = %.2f verified submits/s, %.2f per checker;"
              " %.1f CPU s of server and checkers = %.2f verified submits per CPU s\n",
              checkers, verified, uploads, wall, verified / wall, verified / wall / checkers, serverCpu,
              verified / serverCpu);

  // 3. Reads beside the saturated pool.
  std::atomic<bool> decided{false};
  std::vector<Percentiles> api(8), web(8);
  std::vector<std::thread> readers;
  for (int r = 0; r < 8; ++r) {
    readers.emplace_back([&, r] {
      httplib::Client reader("127.0.0.1", port);
      reader.set_keep_alive(true);
      const auto until = SteadyClock::now() + std::chrono::seconds(seconds);
      for (int n = 0; n < 1'000'000 && !decided && SteadyClock::now() < until; ++n) {
        auto at = SteadyClock::now();
        auto top = reader.Get("/v1/leaderboards/WorldRecords?limit=50");
        if (top && top->status == 200) api[r].Add(Nanos(at));
        at = SteadyClock::now();
        auto page = reader.Get("/");
        if (page && page->status == 200) web[r].Add(Nanos(at));
      }
    });
  }
  const int verifiedUnderReads = batch(&decided);
  for (std::thread& reader : readers) reader.join();
  ::kill(server, SIGTERM);
  int status = 0;
  ::waitpid(server, &status, 0);
  Percentiles apiAll, webAll;
  for (auto& p : api) apiAll.Merge(p);
  for (auto& p : web) webAll.Merge(p);
  std::printf("while the pool was saturated (%d more uploads, %d verified; %lld players on the board, 8 reader threads):\n",
              uploads, verifiedUnderReads, static_cast<long long>(players));
  apiAll.Print("  GET /v1/leaderboards (50 rows)");
  webAll.Print("  GET / (the web board, 100 rows)");
  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return verified == uploads && verifiedUnderReads == uploads ? 0 : 1;
}
