#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "server/app/RankIndexRepair.h"
#include "server/auth/DeviceHasher.h"
#include "server/auth/TokenSigner.h"
#include "server/config/DataDirLock.h"
#include "server/config/ServerConfig.h"
#include "server/core/Clock.h"
#include "server/core/Leaderboards.h"
#include "server/http/Gate.h"
#include "server/http/HttpServer.h"
#include "server/http/LeaderboardApi.h"
#include "server/http/LogSink.h"
#include "server/limits/AbuseLimits.h"
#include "server/rank/RankIndex.h"
#include "server/runs/ReplayChecker.h"
#include "server/runs/ReplayIds.h"
#include "server/runs/RunStore.h"
#include "server/runs/RunsApi.h"
#include "server/runs/VerifyPool.h"
#include "server/store/Store.h"
#include "server/web/NameWatchingStore.h"
#include "server/web/PlaySite.h"
#include "server/web/WebPages.h"
#include "server/web/WebTexts.h"

namespace mtserver {

/// One whole server: the data dir (version file, signing key, SQLite store), the rank index
/// rebuilt from the store, the rules, the gate and HTTP, put together from a ServerConfig.
/// main runs one; tests run one in-process on a free port with a clock of their own.
class ServerApp {
 public:
  /// Lifetime of a token, in seconds.
  static constexpr std::int64_t TokenSeconds = 3600;
  /// The largest request body.
  static constexpr std::size_t BodyLimit = 16 * 1024;

  /// Opens the data dir (made on first start) and locks it, the key, the store; rebuilds the
  /// index, binds the port and writes the address file. Nothing, with the reason in `error`,
  /// when any of it fails; a failed start removes what it made (StartLeftovers).
  static std::unique_ptr<ServerApp> Start(const ServerConfig& config, const Clock& clock, LogSink& log,
                                          std::string& error);
  /// Closes the store after every write under way is durable.
  ~ServerApp();

  /// The port bound.
  int Port() const { return port; }
  /// The data dir in use.
  const std::string& DataDirPath() const { return dataDir; }
  /// Serves until Stop (from any thread); false when it could not serve.
  bool Serve();
  /// Ends Serve: no new connections, each open one finishes its request. Any thread, any time.
  void Stop();

 private:
  ServerApp(const Clock& clock, LogSink& log) : clock(clock), log(log) {}
  // Everything of Start after the data dir is locked; false, with `error`, when any of it fails.
  bool Open(const ServerConfig& config, std::string& error);
  // Fills the name directory in the background with everyone on the all-time board.
  void WarmNames();
  // Verified submits: the run store, the replay ids, the checker and its pool; the undecided
  // runs queued again. False, with `error`, when the run store cannot be used.
  bool StartRuns(const ServerConfig& config, std::string& error);

  const Clock& clock;
  LogSink& log;
  std::string dataDir;
  std::unique_ptr<DataDirLock> lock;  // released last, after the stores are closed
  std::string addressFile;            // removed at the stop
  int port = 0;
  std::size_t verifyWorkers = 0;
  std::unique_ptr<Store> store;
  std::unique_ptr<RankIndex> index;
  std::unique_ptr<AbuseLimits> limits;
  std::unique_ptr<TokenSigner> tokens;
  std::unique_ptr<DeviceHasher> devices;
  std::unique_ptr<Leaderboards> leaderboards;
  std::unique_ptr<LeaderboardApi> api;
  // verified submits (server/runs/)
  std::unique_ptr<RunStore> runStore;
  std::unique_ptr<ReplayIds> replayIds;
  std::unique_ptr<RunTickets> tickets;
  std::unique_ptr<ReplayChecker> checker;
  std::unique_ptr<VerifyPool> pool;
  std::unique_ptr<RunsApi> runsApi;
  std::unique_ptr<Gate> gate;
  std::unique_ptr<HttpServer> http;
  // web: the pages' words, the name directory (inside `store`) and the pages
  std::unique_ptr<WebTexts> texts;
  NameWatchingStore* names = nullptr;
  std::unique_ptr<WebPages> web;
  // the Redis index's watch (none on the memory index); `repairing` is what its onLost sees
  std::unique_ptr<RankIndexRepair> repair;
  std::atomic<RankIndexRepair*> repairing{nullptr};
  // the browser game at /play
  std::unique_ptr<PlaySite> play;
  std::atomic<bool> serving{false};
  std::atomic<bool> stopAsked{false};
};

}  // namespace mtserver
