/*
 * Answers sign-ins, submits, ranked lists, name look-ups and renames by joining a durable store
 * with a rank index filled from it. Rebuild loads the index from the store; after that, RecordBest
 * writes to the store first and then offers the result to the index. Calls that use the ranks
 * first run RollOver, which moves the index on when the day changes. Store errors and an
 * unreachable index come back as CoreFailure values. Concurrent calls share the live day, the
 * count of renames and the kept top lists.
 */
#include "server/core/Leaderboards.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

#include "server/core/Cursor.h"
#include "server/core/NameRules.h"

namespace mtserver {
namespace {

// Ended windows stay in the store this long after they end, then go.
constexpr std::int64_t KeepEndedSeconds = 7 * 86'400;

CoreFailure Fail(CoreError error, std::string message, std::string logDetail = {}) {
  return CoreFailure{error, std::move(message), 0, std::move(logDetail)};
}

// Only fixed wording reaches the message; the store's own detail goes to the log field. Corrupt
// and Internal share the final return, so the client can't tell them apart.
CoreFailure FromStore(const StoreFailure& failure) {
  switch (failure.error) {
    case StoreError::NotFound: return Fail(CoreError::NotFound, "no such player", failure.detail);
    case StoreError::Unavailable: return Fail(CoreError::Unavailable, "the leaderboard is busy; try again", failure.detail);
    case StoreError::Corrupt:
    case StoreError::Internal: break;
  }
  return Fail(CoreError::Internal, "internal error", failure.detail);
}

// The ranks are out of reach (a shared index whose service is down): 503, to be tried again.
CoreFailure IndexDown(const RankIndexUnavailable& error, std::string message) {
  // Unlike the failures Fail makes, this one carries a wait in `retryAfter`, though its kind is
  // Unavailable.
  return CoreFailure{CoreError::Unavailable, std::move(message), RankIndexUnavailable::RetryAfterSeconds, error.what()};
}

CoreFailure Limited(std::int64_t seconds) {
  return CoreFailure{CoreError::RateLimited, "too many requests; try again later", seconds, {}};
}

// A device secret: 32 to 256 printable ASCII characters (the game sends 256 random bits as text).
bool ValidSecret(std::string_view secret) {
  if (secret.size() < 32 || secret.size() > 256) return false;
  // The bounds leave out the space and DEL. Bytes from 0x80 up fail too, whether char is signed or
  // not.
  return std::all_of(secret.begin(), secret.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

}  // namespace

Leaderboards::Leaderboards(Store& store, RankIndex& index, const Clock& clock, AbuseLimits& limits,
                           const TokenSigner& tokens, const DeviceHasher& devices)
    : store(store), index(index), clock(clock), limits(limits), tokens(tokens), devices(devices) {}

// Rebuild and RollOver work on WorldRecords alone, so accepting a second board here means
// extending them as well.
bool Leaderboards::KnownBoard(std::string_view board) { return board == WorldRecords; }

// The all-time window must stay first: RecordBest takes the front of the store's answer as the
// all-time best.
std::vector<WindowKey> Leaderboards::LiveWindows(std::string_view board, Micros now) {
  return {WindowKey::At(std::string(board), Period::All, now), WindowKey::At(std::string(board), Period::Week, now),
          WindowKey::At(std::string(board), Period::Day, now)};
}

CoreResult<std::uint64_t> Leaderboards::Rebuild() {
  const Micros now = clock.Now();
  const std::vector<WindowKey> live = LiveWindows(WorldRecords, now);
  std::unordered_map<WindowKey, std::vector<ScoreEntry>, WindowKeyHash> loaded;
  // Creates an entry for every live window up front, so one without scores is still loaded, as an
  // empty list.
  for (const WindowKey& window : live) loaded[window];
  const auto started = std::chrono::steady_clock::now();
  std::vector<ScoreEntry>* last = nullptr;
  const WindowKey* lastWindow = nullptr;
  auto scanned = store.ScanWindows(live, [&](const WindowKey& window, const ScoreEntry& entry) {
    if (lastWindow == nullptr || !(*lastWindow == window)) {
      last = &loaded[window];
      lastWindow = &window;
    }
    last->push_back(entry);
  });
  // Loading starts only after the whole scan succeeded, so a failed scan leaves the index as it
  // was.
  if (!scanned) return FromStore(scanned.Failure());
  const auto read = std::chrono::steady_clock::now();
  for (auto& [window, entries] : loaded) index.Load(window, std::move(entries));
  const auto indexed = std::chrono::steady_clock::now();
  rebuildTimes = {std::chrono::duration_cast<std::chrono::milliseconds>(read - started).count(),
                  std::chrono::duration_cast<std::chrono::milliseconds>(indexed - read).count()};
  index.Retain(live);
  // Marks today as done, so the first request of the same day does not roll over again.
  liveDay = WindowKey::At(std::string(WorldRecords), Period::Day, now).start;
  return scanned.Value();
}

// Runs at the start of ranked calls and usually ends at the first, lock-free comparison. When the
// day has changed, one caller does the work under the lock.
void Leaderboards::RollOver(Micros now) {
  const std::int64_t today = WindowKey::At(std::string(WorldRecords), Period::Day, now).start;
  if (liveDay.load() == today) return;
  std::lock_guard guard(rollOverLock);
  // Checked again under the lock, as another caller may have finished meanwhile. The test is >=
  // because a request that read the clock just before midnight can arrive after the new day was
  // set, and must not turn it back.
  if (liveDay.load() >= today) return;
  // Set before the slower work, so other requests of the new day pass the first check instead of
  // queuing for the lock.
  liveDay = today;
  index.Retain(LiveWindows(WorldRecords, now));
  // A failure here only leaves old rows for the next day's try.
  store.DropWindowsBefore(WorldRecords, today - KeepEndedSeconds);
}

CoreResult<SignInAnswer> Leaderboards::SignIn(std::string_view secret, std::string_view name,
                                              const std::string& address) {
  if (!ValidSecret(secret)) return Fail(CoreError::BadRequest, "device_secret must be 32 to 256 printable ASCII characters");
  if (!NameRules::Valid(name)) return Fail(CoreError::BadRequest, "name must be 1 to 32 characters with no control characters");
  const Micros now = clock.Now();
  // Taken after the checks above, so a malformed request uses up none of the address's allowance.
  if (auto wait = limits.TakeSignIn(address, now)) return Limited(*wait);
  auto signIn = store.SignInDevice(devices.Hash(secret), name);
  if (!signIn) return FromStore(signIn.Failure());
  // The name returned is the one the store answered with, which need not be the one in the
  // request.
  return SignInAnswer{signIn.Value().playerId, signIn.Value().name, tokens.Issue(signIn.Value().playerId, now),
                      tokens.LifetimeSeconds()};
}

// Checks the input before taking from the player's limit, so a bad board or score costs nothing,
// then leaves the recording to RecordBest.
CoreResult<SubmitAnswer> Leaderboards::Submit(PlayerId playerId, std::string_view board, Score score) {
  if (!KnownBoard(board)) return Fail(CoreError::NotFound, "no such board");
  if (score < 0 || score > MaxScore) return Fail(CoreError::BadRequest, "score must be a whole number from 0 to 1000000000");
  const Micros now = clock.Now();
  if (auto wait = limits.TakeSubmit(playerId, now)) return Limited(*wait);
  return RecordBest(playerId, board, score);
}

// Records a score without taking from the submit limit, and so repeats the input checks itself.
// One clock reading serves the roll-over, the entry's time and its windows, so they agree even
// around midnight.
CoreResult<SubmitAnswer> Leaderboards::RecordBest(PlayerId playerId, std::string_view board, Score score) {
  if (!KnownBoard(board)) return Fail(CoreError::NotFound, "no such board");
  if (score < 0 || score > MaxScore) return Fail(CoreError::BadRequest, "score must be a whole number from 0 to 1000000000");
  const Micros now = clock.Now();
  RollOver(now);
  ScoreSubmit submit{playerId, score, now, LiveWindows(board, now)};
  auto bests = store.SubmitBest(submit);
  if (!bests) return FromStore(bests.Failure());
  // Durable now: the index follows the store. When it cannot, the score is kept all the same,
  // and the client's retry offers the stored bests again (the index keeps the better entry).
  try {
    std::vector<std::pair<WindowKey, ScoreEntry>> offers;
    // What is offered is the best the store answered with, not the score just sent. That lets a
    // repeated submit mend an index that missed the first one.
    for (const WindowBest& best : bests.Value()) offers.emplace_back(best.window, best.best);
    const WindowBest& allTime = bests.Value().front();
    auto ranked = index.OfferThenFind(offers, allTime.window, playerId);
    // A rank of 0 means the index did not find the player.
    return SubmitAnswer{allTime.best.score, ranked ? ranked->rank : 0, allTime.improved};
  } catch (const RankIndexUnavailable& error) {
    return IndexDown(error, "the score is kept, but the ranks cannot be reached; send it again later");
  }
}

// Fills in names from the cache, then fetches the missing ones with a single store call. `oldest`,
// when given, receives the time of the stalest cached name used, or now if there was none. A
// player the store does not name keeps an empty name.
CoreResult<std::vector<BoardRow>> Leaderboards::Named(const std::vector<RankedEntry>& entries, Micros* oldest) {
  std::vector<BoardRow> rows;
  rows.reserve(entries.size());
  std::vector<PlayerId> unknown;
  const Micros now = clock.Now();
  if (oldest) *oldest = now;
  for (const RankedEntry& ranked : entries) {
    auto name = names.FindStored(ranked.entry.playerId, now);
    if (!name) {
      unknown.push_back(ranked.entry.playerId);
    } else if (oldest) {
      *oldest = std::min(*oldest, name->second);
    }
    rows.push_back(BoardRow{ranked.rank, ranked.entry.playerId, name ? std::move(name->first) : std::string{},
                            ranked.entry.score});
  }
  if (unknown.empty()) return rows;
  auto found = store.Names(unknown);
  if (!found) return FromStore(found.Failure());
  // Points into `found`, which must outlive the loop below.
  std::unordered_map<PlayerId, const std::string*> byId;
  for (const PlayerName& name : found.Value()) {
    names.Put(name.playerId, name.name, now);
    byId.emplace(name.playerId, &name.name);
  }
  for (BoardRow& row : rows) {
    auto name = byId.find(row.playerId);
    if (name != byId.end()) row.name = *name->second;
  }
  return rows;
}

CoreResult<BoardPage> Leaderboards::Top(std::string_view board, Period period, std::size_t limit,
                                        std::string_view cursor) {
  if (!KnownBoard(board)) return Fail(CoreError::NotFound, "no such board");
  if (limit < 1 || limit > MaxLimit) return Fail(CoreError::BadRequest, "limit must be from 1 to 100");
  std::optional<ScoreEntry> after;
  if (!cursor.empty()) {
    after = Cursor::Decode(cursor);
    if (!after) return Fail(CoreError::BadRequest, "cursor is not one this server gave");
  }
  const Micros now = clock.Now();
  RollOver(now);
  const WindowKey window = WindowKey::At(std::string(board), period, now);
  // One row more than asked tells whether another page follows.
  std::vector<RankedEntry> entries;
  try {
    entries = index.Page(window, after, limit + 1);
  } catch (const RankIndexUnavailable& error) {
    return IndexDown(error, "the ranks cannot be reached; try again later");
  }
  BoardPage page;
  // With a limit of 50 and 51 entries found, the extra one is dropped and the cursor names the
  // 50th, so the next page begins at the 51st. With 50 or fewer there is no cursor.
  if (entries.size() > limit) {
    entries.resize(limit);
    page.nextCursor = Cursor::Encode(entries.back().entry);
  }
  if (after) {
    auto rows = Named(entries);
    if (!rows.Ok()) return rows.Failure();
    page.entries = rows.Value();
    return page;
  }
  // The top itself: the same fifty names over and over, looked up once while they stay so.
  const std::string key = window.board + "|" + std::string(PeriodName(period)) + "|" +
                          std::to_string(window.start) + "#" + std::to_string(limit);
  if (auto kept = NamedTopRows(key, entries, now)) {
    page.entries = std::move(*kept);
    return page;
  }
  // Read before the names are looked up. If a rename raises the count from 5 to 6 during the
  // look-up, the rows are kept under 5 and NamedTopRows refuses them next time.
  const std::uint64_t renamesBefore = renames.load();
  Micros oldest = 0;
  auto rows = Named(entries, &oldest);
  if (!rows.Ok()) return rows.Failure();
  page.entries = rows.Value();
  // Locked only now, so the store is not queried under the lock. Two requests may build the same
  // top; the later one replaces the earlier.
  std::lock_guard guard(namedTopsLock);
  if (namedTops.size() >= 64) namedTops.clear();  // windows that ended, or lengths nobody asks for any more
  namedTops[key] = NamedTop{std::move(entries), page.entries, oldest, renamesBefore};
  return page;
}

// Kept rows count only while the index still gives the same entries, no rename has happened since,
// and their stalest name is within the cache's age limit. Measuring from that name keeps this
// second cache from stretching a name's life.
std::optional<std::vector<BoardRow>> Leaderboards::NamedTopRows(const std::string& key,
                                                               const std::vector<RankedEntry>& entries, Micros now) {
  std::lock_guard guard(namedTopsLock);
  auto kept = namedTops.find(key);
  if (kept == namedTops.end() || kept->second.renames != renames.load() ||
      now - kept->second.oldest > NameCache::MaxAgeMicros || kept->second.entries != entries) {
    return std::nullopt;
  }
  return kept->second.rows;
}

CoreResult<MyPlace> Leaderboards::Me(PlayerId playerId, std::string_view board, Period period, std::size_t around) {
  if (!KnownBoard(board)) return Fail(CoreError::NotFound, "no such board");
  if (around > MaxAround) return Fail(CoreError::BadRequest, "around must be from 0 to 10");
  const Micros now = clock.Now();
  RollOver(now);
  std::vector<RankedEntry> entries;
  try {
    entries = index.Around(WindowKey::At(std::string(board), period, now), playerId, around);
  } catch (const RankIndexUnavailable& error) {
    return IndexDown(error, "the ranks cannot be reached; try again later");
  }
  MyPlace place;
  // A player without a score in this window matches no entry, so rank and score stay unset and the
  // call still succeeds.
  for (const RankedEntry& ranked : entries) {
    if (ranked.entry.playerId == playerId) {
      place.rank = ranked.rank;
      place.score = ranked.entry.score;
    }
  }
  auto rows = Named(entries);
  if (!rows.Ok()) return rows.Failure();
  place.entries = rows.Value();
  return place;
}

CoreResult<std::vector<PlayerName>> Leaderboards::Players(std::span<const PlayerId> ids) {
  if (ids.empty() || ids.size() > MaxIds) return Fail(CoreError::BadRequest, "ids must list 1 to 100 player ids");
  // This local hides the name cache member; the answer comes straight from the store.
  auto names = store.Names(ids);
  if (!names) return FromStore(names.Failure());
  return names.Value();
}

CoreResult<PlayerName> Leaderboards::Rename(PlayerId playerId, std::string_view name) {
  if (!NameRules::Valid(name)) return Fail(CoreError::BadRequest, "name must be 1 to 32 characters with no control characters");
  // Taken before the store is asked, so a rename the store then refuses still counts against the
  // limit.
  if (auto wait = limits.TakeRename(playerId, clock.Now())) {
    return CoreFailure{CoreError::RateLimited, "too many renames; try again later", *wait, {}};
  }
  auto renamed = store.Rename(playerId, name);
  if (!renamed) return FromStore(renamed.Failure());
  names.Put(playerId, std::string(name), clock.Now());
  ++renames;  // after the Put: a top named from here on has the new name
  return PlayerName{playerId, std::string(name)};
}

}  // namespace mtserver
