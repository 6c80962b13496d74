#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <string>
#include <string_view>

#include "server/rank/RankIndex.h"
#include "server/rank/RedisPool.h"

namespace mtserver {

/// The rank index in Redis sorted sets, shared by every server process pointed at the same
/// Redis; its order, ranks and "absent" are those of rank/RankIndex.h.
///
/// Keys (P is the key prefix, W a window id "board|period|start"):
///   P z:W  sorted set; one member per player: 16 bytes, big-endian reachedAt then playerId,
///          each with its sign bit flipped, so equal-score members sort by (reachedAt, playerId);
///          the Redis score is -score, so ZRANGE lists the board order from the top.
///   P h:W  hash: player id (decimal) → that player's member in P z:W.
///   P v:W  the version of the top CachedTopDepth entries of P z:W: raised by every change to them.
///   P windows  set of every W held, for Retain.
///   P rebuilding  the lock of a rebuild after a loss: the holder's random token, with an expiry.
///   P built    the mark: a random value set each time a server has rebuilt the index from
///              the store (see Built). Every read and offer checks it in the same script and
///              fails while it is gone (Redis lost its data): RankIndexUnavailable, and onLost.
/// Every change and every read that needs two steps is one Lua script, so each is atomic
/// across processes: Offer keeps the better of two entries wherever they come from.
///
/// Top pages: a page from the top of at most CachedTopDepth entries is kept in this process
/// with the version it was read at, and each read asks Redis (a plain GET of P v:W) whether
/// the version is still that one: so a page read after any server's submit (whose offer raised
/// the version before that submit was answered) is never the stale one, and an unchanged top
/// costs Redis a GET instead of a range read. Every server sharing a Redis must run a build
/// that raises the version. A page that changed is read with its version in one script.
///
/// Failures: a call whose connection breaks is tried once more on a fresh connection; if that
/// fails too, or Redis answers with an error, it is reported to the log and Offer, Find, Page,
/// Around and Count throw RankIndexUnavailable (the rules answer 503). An Offer that did not
/// land is sent again by the client's retry of its submit, which offers the stored best again.
class RedisRankIndex final : public RankIndex {
 public:
  /// The longest page from the top that is kept between reads (the API's longest page and one more).
  static constexpr std::size_t CachedTopDepth = 101;

  /// How the index connects.
  struct Settings {
    RedisAddress address;
    /// Put in front of every key, so several boards' servers or tests can share one Redis.
    std::string keyPrefix = "mergetide:";
    /// The most connections this process opens.
    std::size_t connections = 64;
    /// How long one call waits for a connection or a reply.
    std::chrono::milliseconds timeout{2000};
    /// Where failures are reported (never with a password); standard error when empty.
    std::function<void(std::string_view)> log;
    /// Called (on the caller's thread) each time a call finds the mark gone.
    std::function<void()> onLost;
  };

  /// Connects once to check that Redis answers; nothing and the reason in `error` when not.
  static std::unique_ptr<RedisRankIndex> Open(Settings settings, std::string& error);

  void Load(const WindowKey& window, std::vector<ScoreEntry> entries) override;
  void Offer(const WindowKey& window, const ScoreEntry& entry) override;
  std::optional<RankedEntry> Find(const WindowKey& window, PlayerId playerId) const override;
  /// The offers and the find in one script: one round trip, one call for Redis to run.
  std::optional<RankedEntry> OfferThenFind(std::span<const std::pair<WindowKey, ScoreEntry>> offers,
                                           const WindowKey& window, PlayerId playerId) override;
  std::vector<RankedEntry> Page(const WindowKey& window, const std::optional<ScoreEntry>& after,
                                std::size_t limit) const override;
  std::vector<RankedEntry> Around(const WindowKey& window, PlayerId playerId,
                                  std::size_t around) const override;
  std::uint64_t Count(const WindowKey& window) const override;
  void Retain(std::span<const WindowKey> live) override;

  /// True when some server rebuilt this index from the store and Redis has kept everything
  /// since (the mark goes with the rest when Redis loses its data): a server joining others
  /// then need not rebuild it, and must not, as a rebuild from a snapshot of the store would
  /// drop the submits other servers offer meanwhile.
  bool Built() const;
  /// Marks the index as rebuilt from the store (see Built); called after a whole rebuild.
  void MarkBuilt();
  /// Takes the lock of a rebuild after a loss for `seconds` (P rebuilding), so one server of
  /// several rebuilds; the holder's token, or nothing when another holds it or Redis is out of reach.
  std::optional<std::string> TryLockRebuild(int seconds);
  /// Lets the lock go, when `token` still holds it.
  void UnlockRebuild(const std::string& token);
  /// How many Loads failed (and kept the old entries) since the index opened: a rebuild
  /// during which this rose is not whole.
  std::uint64_t FailedLoads() const { return failedLoads; }

 private:
  explicit RedisRankIndex(Settings settings);

  // Runs `call` on a pooled connection; when the connection breaks, once more on a fresh
  // one. A null reply when both failed (already reported), an error reply as it came.
  RedisReplyPtr Run(const char* what, const std::function<RedisReplyPtr(RedisConnection&)>& call) const;
  // Run, throwing RankIndexUnavailable unless Redis gave a reply that is not an error.
  RedisReplyPtr Require(const char* what, const std::function<RedisReplyPtr(RedisConnection&)>& call) const;
  RedisReplyPtr RequireScript(const char* what, const char* source, const std::vector<std::string>& keys,
                              const std::vector<std::string>& arguments) const;
  RedisReplyPtr RunScript(const char* what, const std::string& source, const std::string& sha1,
                          const std::vector<std::string>& keys, const std::vector<std::string>& arguments) const;
  void Report(const std::string& message) const;
  // The keys and arguments of an Offer, and of a Find.
  std::pair<std::vector<std::string>, std::vector<std::string>> OfferCall(const WindowKey& window,
                                                                          const ScoreEntry& entry) const;
  std::pair<std::vector<std::string>, std::vector<std::string>> FindCall(const WindowKey& window,
                                                                         PlayerId playerId) const;
  std::string RankingKey(const WindowKey& window) const;
  std::string PlayersKey(const WindowKey& window) const;
  std::string VersionKey(const WindowKey& window) const;
  std::string MarkKey() const;
  // A page from the top through the cache (see Top pages above).
  std::vector<RankedEntry> TopPage(const WindowKey& window, std::size_t limit) const;

  std::atomic<std::uint64_t> failedLoads{0};
  // A top page as last read, with the version of the top it was read at.
  struct CachedTop {
    std::string version;
    std::vector<RankedEntry> entries;
  };

  Settings settings;
  mutable RedisPool pool;
  mutable std::mutex topsLock;  // guards `tops`
  mutable std::unordered_map<std::string, CachedTop> tops;  // by window id and length
};

}  // namespace mtserver
