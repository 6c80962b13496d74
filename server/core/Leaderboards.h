#pragma once

#include <atomic>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/auth/DeviceHasher.h"
#include "server/auth/TokenSigner.h"
#include "server/core/Clock.h"
#include "server/core/CoreResult.h"
#include "server/core/LeaderboardAnswers.h"
#include "server/core/NameCache.h"
#include "server/limits/AbuseLimits.h"
#include "server/model/Period.h"
#include "server/rank/RankIndex.h"
#include "server/store/Store.h"

namespace mtserver {

/// The leaderboard rules: sign-in, submits keeping each player's best, the lists, names.
/// It gets everything it works with (store, rank index, clock, limits, tokens) from its
/// owner, so a test can hand it its own. Requests arrive already in form (the routes check
/// JSON shapes); the rules check values (names, score range, boards) and count limits.
/// Thread-safe.
class Leaderboards {
 public:
  /// The boards a server has.
  static constexpr std::string_view WorldRecords = "WorldRecords";
  /// The most rows a list page holds, and the most rows either side of "me".
  static constexpr std::size_t MaxLimit = 100;
  static constexpr std::size_t MaxAround = 10;
  /// The most ids one players lookup takes.
  static constexpr std::size_t MaxIds = 100;

  /// Rules over these parts; none is owned, each must outlive this.
  Leaderboards(Store& store, RankIndex& index, const Clock& clock, AbuseLimits& limits,
               const TokenSigner& tokens, const DeviceHasher& devices);

  /// Fills the rank index from the store for every live window; returns the rows read.
  CoreResult<std::uint64_t> Rebuild();
  /// How long the last Rebuild spent reading the store and building the index, in ms.
  std::pair<std::int64_t, std::int64_t> RebuildMillis() const { return rebuildTimes; }
  /// True when `board` exists.
  static bool KnownBoard(std::string_view board);

  /// Signs in (or registers) the device with `secret`, from `address`.
  CoreResult<SignInAnswer> SignIn(std::string_view secret, std::string_view name, const std::string& address);
  /// Offers `score` to the player's bests on `board`; answered once it is durable.
  CoreResult<SubmitAnswer> Submit(PlayerId playerId, std::string_view board, Score score);
  /// Offers a score already counted against the submit limits (a verified run's, counted at
  /// its upload) to the player's bests; answered once it is durable.
  CoreResult<SubmitAnswer> RecordBest(PlayerId playerId, std::string_view board, Score score);
  /// A page of `board` over `period`, starting after `cursor` (or at the top when empty).
  CoreResult<BoardPage> Top(std::string_view board, Period period, std::size_t limit, std::string_view cursor);
  /// The player's rank and score, with `around` rows either side.
  CoreResult<MyPlace> Me(PlayerId playerId, std::string_view board, Period period, std::size_t around);
  /// The names of `ids` (unknown ones left out).
  CoreResult<std::vector<PlayerName>> Players(std::span<const PlayerId> ids);
  /// Renames the player.
  CoreResult<PlayerName> Rename(PlayerId playerId, std::string_view name);

  /// The windows live at `now` on `board`: All, this week, today.
  static std::vector<WindowKey> LiveWindows(std::string_view board, Micros now);

 private:
  // The rows of `entries` with their names; `oldest` (when given) gets the moment the oldest
  // of those names was read from the store.
  CoreResult<std::vector<BoardRow>> Named(const std::vector<RankedEntry>& entries, Micros* oldest = nullptr);
  // The rows of a page from the top as named last time, when the index gave the same entries,
  // no rename went through this process since and every name is still within the name
  // cache's age (so a rename made elsewhere shows as soon as it did without this).
  std::optional<std::vector<BoardRow>> NamedTopRows(const std::string& key, const std::vector<RankedEntry>& entries,
                                                    Micros now);
  void RollOver(Micros now);

  Store& store;
  RankIndex& index;
  const Clock& clock;
  AbuseLimits& limits;
  const TokenSigner& tokens;
  const DeviceHasher& devices;
  NameCache names;
  std::atomic<std::uint64_t> renames{0};  // renames through this process so far
  // A top page as last named: its entries, rows, oldest name and the renames count then.
  struct NamedTop {
    std::vector<RankedEntry> entries;
    std::vector<BoardRow> rows;
    Micros oldest = 0;
    std::uint64_t renames = 0;
  };
  std::mutex namedTopsLock;  // guards `namedTops`
  std::unordered_map<std::string, NamedTop> namedTops;  // by window id and length
  std::atomic<std::int64_t> liveDay{0};  // the start second of the day the index was last trimmed for
  std::mutex rollOverLock;
  std::pair<std::int64_t, std::int64_t> rebuildTimes{0, 0};
};

}  // namespace mtserver
