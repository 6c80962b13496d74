#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace mtserver {

class Leaderboards;
class LogSink;
class RedisRankIndex;

/// Notices that the rank index in Redis lost its data (FLUSHALL, a failover to an empty
/// replica: the rebuilt mark is gone) and rebuilds it from the store by itself. Until then
/// every read and offer of the index fails, so the API answers 503 with Retry-After rather
/// than a board with rows missing. Of several servers sharing the Redis, the one that takes
/// the rebuild lock rebuilds; the others see the mark come back. A rebuild during which a
/// window failed to load is not marked done, and is tried again.
class RankIndexRepair {
 public:
  /// How often the mark is looked at while nothing asks, in milliseconds.
  static constexpr int CheckMillis = 1000;

  /// Watches `index`, rebuilding it through `leaderboards`, telling `log`; starts its thread.
  RankIndexRepair(RedisRankIndex& index, Leaderboards& leaderboards, LogSink& log);
  /// Stops and joins the thread.
  ~RankIndexRepair();

  /// A call found the mark gone: looks at once (any thread).
  void Lost();

 private:
  void Run();
  // One look: rebuilds when the mark is gone and the lock is ours. True when the index is whole.
  bool CheckOnce();

  RedisRankIndex& index;
  Leaderboards& leaderboards;
  LogSink& log;
  std::mutex mutex;
  std::condition_variable wake;
  bool woken = false;     // guarded by mutex
  bool stopping = false;  // guarded by mutex
  bool toldLost = false;  // only the thread
  std::thread thread;
};

}  // namespace mtserver
