#include "server/app/ServerApp.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/app/RankIndexRepair.h"
#include "server/auth/SigningKeyFile.h"
#include "server/config/AddressFile.h"
#include "server/config/DataDir.h"
#include "server/config/StartLeftovers.h"
#include "server/config/VersionFile.h"
#include "server/rank/MemoryRankIndex.h"
#include "server/rank/RedisRankIndex.h"
#include "server/runs/ChildReplayChecker.h"
#include "server/runs/PostgresRunStore.h"
#include "server/runs/SqliteRunStore.h"
#include "server/store/PostgresStore.h"
#include "server/store/SqliteStore.h"

namespace mtserver {
namespace {

// Whether `host`:`port` can be listened on now (a port in use, or an address not of this
// machine, cannot), tried before anything is made so that such a start leaves nothing behind.
bool CanListen(const std::string& host, int port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  bool bound = false;
  if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0) {
    for (addrinfo* at = found; at != nullptr && !bound; at = at->ai_next) {
      const int fd = ::socket(at->ai_family, at->ai_socktype | SOCK_CLOEXEC, at->ai_protocol);
      if (fd < 0) continue;
      const int yes = 1;
      ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
      bound = ::bind(fd, at->ai_addr, at->ai_addrlen) == 0;
      ::close(fd);
    }
    ::freeaddrinfo(found);
  }
  if (!bound) {
    error = "cannot listen on " + host + ":" + service + " (in use, or not an address of this machine)";
  }
  return bound;
}

}  // namespace

std::unique_ptr<ServerApp> ServerApp::Start(const ServerConfig& config, const Clock& clock, LogSink& log,
                                            std::string& error) {
  auto dataDir = DataDir::Resolve(config.dataDir, error);
  if (!dataDir || !CanListen(config.bind, config.port, error)) return nullptr;
  // What this start makes is removed again if it fails; never while another server holds the dir.
  const StartLeftovers leftovers(*dataDir);
  if (!DataDir::Make(*dataDir, error)) {
    leftovers.RemoveMade();
    return nullptr;
  }
  auto lock = DataDirLock::Take(*dataDir, error);
  if (!lock) {
    if (error.find("in use by another") == std::string::npos) leftovers.RemoveMade();
    return nullptr;
  }
  std::unique_ptr<ServerApp> app(new ServerApp(clock, log));
  app->dataDir = *dataDir;
  if (!app->Open(config, error)) {
    app.reset();  // every store closed first
    leftovers.RemoveMade();
    return nullptr;
  }
  app->lock = std::move(lock);
  return app;
}

bool ServerApp::Open(const ServerConfig& config, std::string& error) {
  const auto started = std::chrono::steady_clock::now();
  bool created = false;
  const std::string versionPath = dataDir + "/version.txt";
  if (!VersionFile::Ensure(versionPath, MERGETIDE_VERSION, created, error)) return false;
  if (created) log.Line("made " + versionPath + " for version " MERGETIDE_VERSION);

  // The web pages' words: the game's text table, found before anything else is opened.
  texts = WebTexts::Load(WebTexts::Places(WebTexts::ExecutableDir(), WebTexts::SourceDir()), error);
  if (!texts) return false;

  auto key = SigningKeyFile::LoadOrCreate(dataDir + "/signing.key", error);
  if (!key) return false;

  StoreFailure failure;
  const std::string dbPath = dataDir + "/leaderboard.db";
  if (!config.db.empty()) {
    PostgresStore::Settings settings;
    settings.url = config.db;
    store = PostgresStore::Open(settings, failure);
  } else {
    store = SqliteStore::Open(dbPath, failure);
  }
  if (!store) {
    error = "cannot open the store: " + failure.detail;
    return false;
  }
  // Every name is kept in memory as it passes (web/NameWatchingStore.h), for the web pages.
  auto named = std::make_unique<NameWatchingStore>(std::move(store));
  // The embedded store is this process's own (its data dir is held), so the names held in
  // memory are the store's: the lists read them from there.
  if (config.db.empty()) named->SoleWriter();
  names = named.get();
  store = std::move(named);
  auto salt = store->DeviceSalt();
  if (!salt) {
    error = "cannot read the store: " + salt.Failure().detail;
    return false;
  }
  RedisRankIndex* sharedIndex = nullptr;
  if (!config.redis.empty()) {
    RedisRankIndex::Settings settings;
    auto address = RedisAddress::Parse(config.redis, error);
    if (!address) return false;
    settings.address = *address;
    if (!address->keyPrefix.empty()) settings.keyPrefix = address->keyPrefix;
    settings.log = [&log = log](std::string_view line) { log.Line("redis: " + std::string(line)); };
    settings.onLost = [repair = &repairing] {
      if (RankIndexRepair* watching = repair->load()) watching->Lost();
    };
    auto redis = RedisRankIndex::Open(std::move(settings), error);
    if (!redis) {
      error = "cannot reach Redis: " + error;
      return false;
    }
    sharedIndex = redis.get();
    index = std::move(redis);
  } else {
    index = std::make_unique<MemoryRankIndex>();
  }
  limits = std::make_unique<AbuseLimits>(config.limits);
  tokens = std::make_unique<TokenSigner>(std::move(*key), TokenSeconds);
  devices = std::make_unique<DeviceHasher>(salt.Value());
  leaderboards =
      std::make_unique<Leaderboards>(*store, *index, clock, *limits, *tokens, *devices);
  // A Redis index other servers already keep up to date is not rebuilt: a rebuild would
  // replace it with a snapshot missing the submits made meanwhile.
  const bool rebuild = !sharedIndex || !sharedIndex->Built();
  if (!rebuild) log.Line("the rank index in Redis was rebuilt by a server before: not rebuilt");
  CoreResult<std::uint64_t> rows = std::uint64_t{0};
  if (rebuild) rows = leaderboards->Rebuild();
  if (!rows.Ok()) {
    error = "cannot rebuild the rank index: " + rows.Failure().logDetail;
    return false;
  }
  if (rebuild && sharedIndex) sharedIndex->MarkBuilt();
  if (sharedIndex) {
    repair = std::make_unique<RankIndexRepair>(*sharedIndex, *leaderboards, log);
    repairing = repair.get();
  }
  api = std::make_unique<LeaderboardApi>(*leaderboards, versionPath);
  if (!StartRuns(config, error)) return false;
  gate = std::make_unique<Gate>(*api, *tokens, *limits, clock, BodyLimit);
  gate->LimitReplays(config.replayBodyLimit);
  WarmNames();
  web = std::make_unique<WebPages>(*index, *store, names->Directory(), clock, *texts);
  web->ShowReplays(*replayIds);
  gate->ServeWeb(*web);
  play = std::make_unique<PlaySite>(config.webDir);
  if (!config.webDir.empty() && !play->built()) {
    error = "--web-dir " + config.webDir + " holds no browser game (no play.html): build it with bash tools/build-web.sh";
    return false;
  }
  gate->ServePlay(*play);
  if (play->built()) web->LinkPlay();
  if (!config.redis.empty() || !config.db.empty()) gate->ReadsGoElsewhere();
  if (!config.trustedProxies.empty()) gate->TakeClientsFrom(ClientAddress(config.trustedProxies));

  HttpSettings httpSettings;
  httpSettings.threads = config.threads != 0 ? config.threads
                                     : std::max<std::size_t>(64, 8 * std::max(1u, std::thread::hardware_concurrency()));
  httpSettings.bodyLimit = std::max(BodyLimit, config.replayBodyLimit);
  httpSettings.accessLog = config.accessLog;
  // Half the cores run event loops; the rest of the machine is the workers' and the checks'.
  httpSettings.loopThreads = std::max(2u, std::thread::hardware_concurrency());
  httpSettings.connectionsPerAddress = config.connectionsPerAddress;
  httpSettings.headerSeconds = config.headerSeconds;
  http = std::make_unique<HttpServer>(*gate, log, httpSettings);
  port = http->Bind(config.bind, config.port);
  if (port < 0) {
    error = "cannot listen on " + config.bind + ":" + std::to_string(config.port) +
            " (in use, or not an address of this machine)";
    return false;
  }
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  log.Line("mergetide-server " MERGETIDE_VERSION " listening on " + config.bind + ":" + std::to_string(port) +
           " (data dir " + dataDir + ", words from " + texts->Path() + ", " + std::to_string(rows.Value()) + " ranked rows loaded (read in " +
           std::to_string(leaderboards->RebuildMillis().first) + " ms, indexed in " +
           std::to_string(leaderboards->RebuildMillis().second) + " ms), " +
           std::to_string(httpSettings.threads) + " threads, " +
           (config.verify ? "verified submits" : "plain submits ranked (--no-verify)") + ", " +
           std::to_string(verifyWorkers) + " replay checkers, started in " + std::to_string(millis) + " ms)");
  if (!config.addressFile.empty()) {
    if (!AddressFile::Write(config.addressFile, AddressFile::UrlOf(config.bind, port), error)) return false;
    addressFile = config.addressFile;
  }
  if (play->built()) log.Line("the browser game is at /play (" + config.webDir + ")");
  log.Flush();
  return true;
}

bool ServerApp::StartRuns(const ServerConfig& config, std::string& error) {
  StoreFailure failure;
  if (config.db.empty()) {
    runStore = SqliteRunStore::Open(dataDir + "/runs.db", failure);
  } else {
    runStore = PostgresRunStore::Open(config.db, failure);
  }
  if (!runStore) {
    error = "cannot open the run store: " + failure.detail;
    return false;
  }
  replayIds = std::make_unique<ReplayIds>();
  auto scanned = runStore->ScanVerified([this](const RunRecord& run) { replayIds->Put(run.playerId, run.score, run.id); });
  if (!scanned) {
    error = "cannot read the verified runs: " + scanned.Failure().detail;
    return false;
  }
  auto undecided = runStore->Undecided();
  if (!undecided) {
    error = "cannot read the runs still to check: " + undecided.Failure().detail;
    return false;
  }
  // The checker is this very program, started as `--check-replay SCORE`.
  std::string program = config.checkerProgram;
  if (program.empty()) {
    std::error_code ec;
    program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) program = "/proc/self/exe";
  }
  checker = std::make_unique<ChildReplayChecker>(program);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  verifyWorkers = config.verifyWorkers != 0 ? config.verifyWorkers : std::max(1u, cores - 1);
  VerifyPool::Settings settings{verifyWorkers, config.verifyQueue};
  pool = std::make_unique<VerifyPool>(settings, *runStore, *checker, *leaderboards, *replayIds, clock, log);
  for (const RunRecord& run : undecided.Value()) pool->Enqueue(run, false);
  if (!undecided.Value().empty()) {
    log.Line(std::to_string(undecided.Value().size()) + " runs from before the last stop queued to be checked");
  }
  tickets = std::make_unique<RunTickets>(config.ticketSeed, config.fixedHandOutSeedForTests);
  runsApi = std::make_unique<RunsApi>(*leaderboards, *limits, *runStore, *pool, *tickets, clock, config.verify);
  api->AttachRuns(*runsApi, *replayIds, *pool, config.verify);
  return true;
}

void ServerApp::WarmNames() {
  // Batches of the all-time board in its order, each read from the index as the warming gets there.
  const WindowKey allTime = WindowKey::At(std::string(Leaderboards::WorldRecords), Period::All, clock.Now());
  auto after = std::make_shared<std::optional<ScoreEntry>>();
  names->Warm([index = index.get(), allTime, after]() {
    std::vector<RankedEntry> page;
    try {
      page = index->Page(allTime, *after, 1000);
    } catch (const RankIndexUnavailable&) {
      return std::vector<PlayerId>{};  // the rest of the names come as they are read
    }
    std::vector<PlayerId> ids;
    ids.reserve(page.size());
    for (const RankedEntry& ranked : page) ids.push_back(ranked.entry.playerId);
    if (!page.empty()) *after = page.back().entry;
    return ids;
  });
}

ServerApp::~ServerApp() {
  Stop();
  if (!addressFile.empty()) AddressFile::RemoveIfOurs(addressFile);
  // The HTTP side goes first, then the checks, then the rules, then the store, whose writer
  // commits what is left.
  http.reset();
  repairing = nullptr;
  repair.reset();
  if (pool) pool->Stop();
  pool.reset();
  runsApi.reset();
  gate.reset();
  api.reset();
  leaderboards.reset();
  store.reset();
}

bool ServerApp::Serve() {
  serving = true;
  if (stopAsked) {
    serving = false;
    return true;
  }
  const bool served = http->Serve();
  serving = false;
  return served;
}

void ServerApp::Stop() {
  stopAsked = true;
  // Checks under way are cut short (their runs stay queued for the next start), and a status
  // request waiting for one answers at once.
  if (pool) pool->Stop();
  if (!http) return;
  // Serve may be between its start and the accept loop: wait until it runs or returns.
  while (serving && !http->Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  http->Stop();
}

}  // namespace mtserver
