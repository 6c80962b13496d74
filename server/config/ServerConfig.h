#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/http/ClientAddress.h"
#include "server/limits/AbuseLimits.h"

namespace mtserver {

/// Everything the command line sets.
struct ServerConfig {
  /// The TCP port (0: any free one, printed at start).
  int port = 8707;
  /// The address to listen on.
  std::string bind = "127.0.0.1";
  /// The data dir: version file, signing key, database. Empty: the default (DataDir).
  std::string dataDir;
  /// The abuse limits.
  AbuseSettings limits;
  /// Threads answering requests; 0: eight per core, at least 64.
  std::size_t threads = 0;
  /// Connections one client address may hold open (0: no cap).
  std::size_t connectionsPerAddress = 256;
  /// Seconds a request's header may take to arrive (the tests shorten it).
  int headerSeconds = 10;
  /// Write one access log line per request.
  bool accessLog = true;
  /// Verified submits: plain non-zero scores are refused (422) and scores rank only through
  /// uploaded replays the server played again. False (--no-verify): plain submits rank too.
  bool verify = true;
  /// The largest replay upload, in bytes.
  std::size_t replayBodyLimit = 1u << 20;
  /// Replay checks run at once; 0: one less than the cores, at least 1.
  std::size_t verifyWorkers = 0;
  /// Uploads waiting for a check at most; one more is refused with 503.
  std::size_t verifyQueue = 256;
  /// The program that plays a replay again (run as `PROGRAM --check-replay SCORE`); empty:
  /// this very program (/proc/self/exe).
  std::string checkerProgram;
  /// A postgresql:// URL: the store is that database instead of SQLite in the data dir.
  std::string db;
  /// A redis:// URL: the rank index is Redis sorted sets instead of memory.
  std::string redis;
  /// Where the address and process id are written once the server listens ("" for nowhere).
  std::string addressFile;
  /// --seed N: run tickets (ids and hand-out seeds) come from the sequence N fixes; none: from
  /// the secure source.
  std::optional<std::uint64_t> ticketSeed;
  /// --clock-file FILE: the server's time is read from that file (core/FileClock) instead of
  /// the system's, for tests of the whole process; empty: the system's time.
  std::string clockFile;
  /// Every ticket's hand-out seed (ids stay fresh): only for tests, which play one recorded
  /// game with many tickets. Never set from the command line.
  std::optional<std::uint64_t> fixedHandOutSeedForTests;
  /// The browser game's site (--web-dir, else the program's PlaySite::DefaultFolder); empty: none.
  std::string webDir;
  /// Proxies whose X-Forwarded-For is believed (none: every request comes from its peer).
  std::vector<ClientAddress::Network> trustedProxies;
};

}  // namespace mtserver
