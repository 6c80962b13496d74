/*
 * Stores each leaderboard window as a Redis sorted set plus a hash of players, and answers ranks,
 * pages and counts from them. The helpers at the top turn a ScoreEntry into a sortable member and
 * a negated score, and decode replies back into ranked entries. Offers, finds, pages and counts
 * pass through RequireScript, Require and Run, so a missing or error reply ends as an exception;
 * loading and upkeep use Run or RunScript, which report failures instead. The scripts behind
 * offers and reads refuse to answer until MarkBuilt has set the mark, so a rebuild loads its
 * windows first and marks last. The pages kept in `tops` are shared between threads under
 * `topsLock`, which is released during calls to Redis.
 */
#include "server/rank/RedisRankIndex.h"

#include <hiredis/hiredis.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <unordered_map>

#include "server/auth/SecureRandom.h"
#include "server/rank/RedisScripts.h"

namespace mtserver {
namespace {

// Flipping the top bit makes signed values sort correctly as unsigned bytes: -1 becomes 7f ff ...
// ff and 0 becomes 80 00 ... 00, so -1 comes first. Without it negative values would sort after
// positive ones. A second flip restores the value.
constexpr std::uint64_t SignBit = 1ULL << 63;
// The most entries one Load command carries.
constexpr std::size_t LoadChunk = 1000;
// How long a half-done Load's temporary keys live if its server dies before the swap.
constexpr const char* LoadKeysLifetime = "3600";

struct Script {
  const char* source;
  std::string sha1;
};

// Looks a script up by its pointer, not its text, so callers must pass one of the redis_scripts
// constants. A new script has to be added to the list below, or `at` throws std::out_of_range. The
// hashes are computed once, on first use, and the map never changes afterwards, so the returned
// reference stays valid.
const Script& ScriptOf(const char* source) {
  static const std::unordered_map<const char*, Script> scripts = [] {
    std::unordered_map<const char*, Script> made;
    for (const char* s : {redis_scripts::Offer, redis_scripts::OfferThenFind, redis_scripts::Find, redis_scripts::Page,
                          redis_scripts::Around, redis_scripts::Swap, redis_scripts::Retain, redis_scripts::Top,
                          redis_scripts::Count, redis_scripts::TopVersion, redis_scripts::Unlock}) {
      made.emplace(s, Script{s, Sha1Hex(s)});
    }
    return made;
  }();
  return scripts.at(source);
}

// The most significant byte goes first, so comparing the bytes gives the same order as comparing
// the numbers: 258 ends in 01 02 and sorts after 255, which ends in 00 ff.
void PutBigEndian(std::string& out, std::uint64_t value) {
  for (int shift = 56; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

std::uint64_t GetBigEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  // The loop variable must be unsigned: a signed char of 0x80 or more would be sign-extended and
  // overwrite the higher bytes already read.
  for (unsigned char byte : bytes) value = (value << 8) | byte;
  return value;
}

// The sorted-set member of an entry: equal-score members sort bytewise as (reachedAt, playerId).
std::string MemberOf(const ScoreEntry& entry) {
  std::string member;
  member.reserve(16);
  PutBigEndian(member, static_cast<std::uint64_t>(entry.reachedAt) ^ SignBit);
  PutBigEndian(member, static_cast<std::uint64_t>(entry.playerId) ^ SignBit);
  return member;
}

// Redis lists low scores first, so 1500 is stored as "-1500" and comes ahead of "-900". Redis
// keeps scores as doubles, which hold whole numbers exactly up to 2^53 in size.
std::string ScoreOf(const ScoreEntry& entry) { return std::to_string(-entry.score); }

// The entry a member and its Redis score stand for; nothing for bytes no server wrote.
std::optional<ScoreEntry> EntryOf(const redisReply* member, const redisReply* score) {
  if (!member || !score || member->type != REDIS_REPLY_STRING || score->type != REDIS_REPLY_STRING ||
      member->len != 16) {
    return std::nullopt;
  }
  const std::string_view bytes(member->str, member->len);
  char* end = nullptr;
  // The score arrives as text and may be in exponent form, so it is parsed as a double and rounded
  // back to a whole number below. Text with no number in it, infinities and NaN give no entry.
  const double negative = std::strtod(score->str, &end);
  if (end == score->str || !std::isfinite(negative)) return std::nullopt;
  ScoreEntry entry;
  entry.reachedAt = static_cast<Micros>(GetBigEndian(bytes.substr(0, 8)) ^ SignBit);
  entry.playerId = static_cast<PlayerId>(GetBigEndian(bytes.substr(8, 8)) ^ SignBit);
  entry.score = -static_cast<Score>(std::llround(negative));
  return entry;
}

// The Retain script splits this id again from the right, so the period name must consist of
// letters only and the start must be a decimal number. A '|' inside the board name does no harm,
// as the script's first group is greedy.
std::string WindowId(const WindowKey& window) {
  return window.board + "|" + std::string(PeriodName(window.period)) + "|" + std::to_string(window.start);
}

// False for a null reply, which means that no answer came at all; that case has to be tested
// separately.
bool IsError(const RedisReplyPtr& reply) { return reply && reply->type == REDIS_REPLY_ERROR; }

// A Find script's reply as an entry and its rank; nothing for a player without one.
std::optional<RankedEntry> RankedOf(const RedisReplyPtr& reply) {
  // Needs a non-null reply, which RequireScript guarantees. The scripts return false for an absent
  // player; that arrives as a nil reply, not an array, and ends here as nothing.
  if (reply->type != REDIS_REPLY_ARRAY || reply->elements != 3 || reply->element[2]->type != REDIS_REPLY_INTEGER) {
    return std::nullopt;
  }
  std::optional<ScoreEntry> entry = EntryOf(reply->element[0], reply->element[1]);
  if (!entry) return std::nullopt;
  // The third element counts strictly higher scores, so with 3 of them the rank is 4, and players
  // with equal scores get the same rank.
  return RankedEntry{reply->element[2]->integer + 1, *entry};
}

// Eight random bytes as 16 lowercase hex digits; the byte 0x3f gives "3f". Used for temporary key
// names, lock tokens and the mark.
std::string RandomHex() {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : SecureRandom::Bytes(8)) {
    hex += Digits[byte >> 4];
    hex += Digits[byte & 15];
  }
  return hex;
}

// Turns a slice reply {rank base, first position, member, score, ...} into ranked entries:
// the first entry's rank is 1 + the strictly higher scores; each later one shares the rank of
// the one before on an equal score, or else is ranked by its position.
// `from` is where the slice starts among the reply's elements.
std::vector<RankedEntry> RankedSlice(const redisReply* reply, std::size_t from = 0) {
  // Example: rank base 3, first position 5, scores 90, 90, 80. The first entry gets 3 + 1 = 4, the
  // second shares 4, and the third gets 5 + 2 + 1 = 8. The base can be below the position because
  // a slice may start in the middle of a tie.
  std::vector<RankedEntry> out;
  if (!reply || reply->type != REDIS_REPLY_ARRAY || reply->elements < from + 2 ||
      reply->element[from]->type != REDIS_REPLY_INTEGER || reply->element[from + 1]->type != REDIS_REPLY_INTEGER) {
    return out;
  }
  const long long first = reply->element[from + 1]->integer;
  out.reserve((reply->elements - from - 2) / 2);
  for (std::size_t i = from + 2; i + 1 < reply->elements; i += 2) {
    std::optional<ScoreEntry> entry = EntryOf(reply->element[i], reply->element[i + 1]);
    // One unreadable entry discards the whole slice: later ranks are counted from the size of
    // `out`, so skipping an entry would shift them.
    if (!entry) return {};
    std::int64_t rank;
    if (out.empty()) {
      rank = reply->element[from]->integer + 1;
    } else if (out.back().entry.score == entry->score) {
      rank = out.back().rank;
    } else {
      rank = first + static_cast<long long>(out.size()) + 1;
    }
    out.push_back(RankedEntry{rank, *entry});
  }
  return out;
}

}  // namespace

std::unique_ptr<RedisRankIndex> RedisRankIndex::Open(Settings settings, std::string& error) {
  // The constructor is private, so std::make_unique cannot reach it. The lease below is declared
  // after the index and so is destroyed before the pool it came from when this returns early.
  std::unique_ptr<RedisRankIndex> index(new RedisRankIndex(std::move(settings)));
  RedisPool::Lease connection = index->pool.Borrow(error);
  if (!connection) return nullptr;
  RedisReplyPtr pong = connection->Command({"PING"});
  if (!pong || IsError(pong)) {
    error = pong ? std::string("Redis refused PING: ") + pong->str : connection->Error();
    return nullptr;
  }
  return index;
}

// The pool reads `this->settings` because the parameter of the same name has already been moved
// from. This depends on `settings` being declared before `pool` in the class, as members are
// initialised in declaration order.
RedisRankIndex::RedisRankIndex(Settings settings)
    : settings(std::move(settings)),
      pool(this->settings.address, this->settings.connections, this->settings.timeout) {}

void RedisRankIndex::Report(const std::string& message) const {
  if (settings.log) {
    settings.log(message);
  } else {
    std::cerr << "redis rank index: " << message << "\n";
  }
}

std::string RedisRankIndex::RankingKey(const WindowKey& window) const {
  return settings.keyPrefix + "z:" + WindowId(window);
}

std::string RedisRankIndex::PlayersKey(const WindowKey& window) const {
  return settings.keyPrefix + "h:" + WindowId(window);
}

std::string RedisRankIndex::VersionKey(const WindowKey& window) const {
  return settings.keyPrefix + "v:" + WindowId(window);
}

std::string RedisRankIndex::MarkKey() const { return settings.keyPrefix + "built"; }

// `call` may run twice, and the first run may have reached Redis even though its reply was lost,
// so it must not use up what it captures. Failing to borrow a connection also counts as an
// attempt.
RedisReplyPtr RedisRankIndex::Run(const char* what, const std::function<RedisReplyPtr(RedisConnection&)>& call) const {
  std::string error;
  for (int attempt = 0; attempt < 2; ++attempt) {
    RedisPool::Lease connection = pool.Borrow(error);
    if (!connection) continue;
    RedisReplyPtr reply = call(*connection.operator->());
    if (reply) {
      // An error reply means the connection works and Redis has answered, so it is logged and
      // handed back without another attempt.
      if (IsError(reply)) Report(std::string(what) + ": " + reply->str);
      return reply;
    }
    error = connection->Error();
  }
  Report(std::string(what) + ": " + error);
  return RedisReplyPtr(nullptr, [](redisReply*) {});
}

RedisReplyPtr RedisRankIndex::Require(const char* what,
                                      const std::function<RedisReplyPtr(RedisConnection&)>& call) const {
  RedisReplyPtr reply = Run(what, call);
  if (!reply) throw RankIndexUnavailable(std::string("Redis is out of reach while ") + what);
  if (IsError(reply)) {
    // "LOST" is the prefix of the error the scripts raise when the mark is gone. Run has returned
    // by now and holds no lease, so `onLost` does not start with one of the pool's connections
    // tied up by this call.
    if (std::string_view(reply->str, reply->len).starts_with("LOST")) {
      if (settings.onLost) settings.onLost();
      throw RankIndexUnavailable("the rank index in Redis lost its data; it is being rebuilt from the store");
    }
    throw RankIndexUnavailable(std::string("Redis refused ") + what + ": " + reply->str);
  }
  return reply;
}

RedisReplyPtr RedisRankIndex::RequireScript(const char* what, const char* source, const std::vector<std::string>& keys,
                                            const std::vector<std::string>& arguments) const {
  const Script& script = ScriptOf(source);
  return Require(what, [&](RedisConnection& connection) {
    return connection.Script(script.source, script.sha1, keys, arguments);
  });
}

// The counterpart of RequireScript that hands null and error replies back to the caller instead of
// throwing; used for loading, retaining and unlocking.
RedisReplyPtr RedisRankIndex::RunScript(const char* what, const std::string& source, const std::string& sha1,
                                        const std::vector<std::string>& keys,
                                        const std::vector<std::string>& arguments) const {
  return Run(what, [&](RedisConnection& connection) { return connection.Script(source, sha1, keys, arguments); });
}

// Deduplicates the entries, writes them in batches under temporary keys, then has the Swap script
// rename those over the live keys. It does not check the mark, since a rebuild has to fill windows
// before the mark exists.
void RedisRankIndex::Load(const WindowKey& window, std::vector<ScoreEntry> entries) {
  // One entry per player: when a player comes twice, the better entry stays, as offers would.
  std::unordered_map<PlayerId, ScoreEntry> best;
  best.reserve(entries.size());
  for (const ScoreEntry& entry : entries) {
    auto [at, fresh] = best.emplace(entry.playerId, entry);
    if (!fresh && Improves(entry, at->second)) at->second = entry;
  }
  // Releases the input before the command strings are built, so a large window is not held in
  // memory twice over as entries.
  entries.clear();
  entries.shrink_to_fit();

  // Written under temporary keys first and swapped in at once: readers on other servers see
  // the old window or the new one, never half of it.
  const std::string loading = settings.keyPrefix + "load:" + RandomHex() + ":";
  const std::string rankingKey = loading + "z";
  const std::string playersKey = loading + "h";
  std::vector<std::vector<std::string>> commands;
  // Sends the queued commands as one pipeline and empties the queue. A short set of replies
  // becomes null, which makes Run send the whole batch again; that is harmless because repeating
  // ZADD and HSET with the same values changes nothing. Despite its name, `failed` holds the first
  // error reply or, when there was none, the last reply.
  auto flush = [&]() -> bool {
    if (commands.empty()) return true;
    RedisReplyPtr failed = Run("loading a window", [&](RedisConnection& connection) {
      std::vector<RedisReplyPtr> replies = connection.Pipeline(commands);
      if (replies.size() != commands.size()) return RedisReplyPtr(nullptr, [](redisReply*) {});
      for (RedisReplyPtr& reply : replies) {
        if (IsError(reply)) return std::move(reply);
      }
      return std::move(replies.back());
    });
    commands.clear();
    return failed && !IsError(failed);
  };
  std::vector<std::string> zadd{"ZADD", rankingKey};
  std::vector<std::string> hset{"HSET", playersKey};
  bool ok = true;
  for (const auto& [playerId, entry] : best) {
    const std::string member = MemberOf(entry);
    zadd.push_back(ScoreOf(entry));
    zadd.push_back(member);
    hset.push_back(std::to_string(playerId));
    hset.push_back(member);
    // Each list starts with two strings and gains two per entry, so a chunk is full at 2 + 2 *
    // 1000 = 2002 strings. The score and its member stay in step with the player id and the same
    // member in the hash.
    if (zadd.size() >= 2 + 2 * LoadChunk) {
      commands.push_back(std::move(zadd));
      commands.push_back(std::move(hset));
      commands.push_back({"EXPIRE", rankingKey, LoadKeysLifetime});
      commands.push_back({"EXPIRE", playersKey, LoadKeysLifetime});
      zadd = {"ZADD", rankingKey};
      hset = {"HSET", playersKey};
      // Each chunk queues four commands, so a flush happens after every 16 chunks, or 16,000
      // entries. This bounds the memory taken by queued strings. A failed flush stops the loop and
      // skips the swap.
      if (commands.size() >= 64 && !(ok = flush())) break;
    }
  }
  // Sends the last, partly filled chunk: 2500 entries make two full chunks and one of 500. With no
  // entries nothing is written, and the Swap script, finding no temporary keys, deletes the live
  // ones, so an empty load empties the window.
  if (ok && zadd.size() > 2) {
    commands.push_back(std::move(zadd));
    commands.push_back(std::move(hset));
    commands.push_back({"EXPIRE", rankingKey, LoadKeysLifetime});
    commands.push_back({"EXPIRE", playersKey, LoadKeysLifetime});
  }
  if (ok) ok = flush();
  if (ok) {
    const Script& swap = ScriptOf(redis_scripts::Swap);
    ok = !IsError(RunScript("loading a window", swap.source, swap.sha1,
                            {rankingKey, playersKey, RankingKey(window), PlayersKey(window),
                             settings.keyPrefix + "windows", VersionKey(window)},
                            {WindowId(window)}));
  }
  if (!ok) {
    ++failedLoads;
    Report("loading " + WindowId(window) + " failed; the old entries stay");
    // If this delete fails as well, the expiry set with each chunk removes the temporary keys
    // later.
    Run("dropping a failed load", [&](RedisConnection& connection) {
      return connection.Command({"DEL", rankingKey, playersKey});
    });
  }
}

// The scripts read keys and arguments by position, so the order here must match the KEYS and ARGV
// lists in RedisScripts.h. The mark goes last because the scripts look for it at KEYS[#KEYS].
std::pair<std::vector<std::string>, std::vector<std::string>> RedisRankIndex::OfferCall(const WindowKey& window,
                                                                                        const ScoreEntry& entry) const {
  return {{RankingKey(window), PlayersKey(window), settings.keyPrefix + "windows", VersionKey(window), MarkKey()},
          {WindowId(window), std::to_string(entry.playerId), ScoreOf(entry), MemberOf(entry),
           std::to_string(CachedTopDepth)}};
}

std::pair<std::vector<std::string>, std::vector<std::string>> RedisRankIndex::FindCall(const WindowKey& window,
                                                                                       PlayerId playerId) const {
  return {{RankingKey(window), PlayersKey(window), MarkKey()}, {std::to_string(playerId)}};
}

void RedisRankIndex::Offer(const WindowKey& window, const ScoreEntry& entry) {
  const auto [keys, arguments] = OfferCall(window, entry);
  RequireScript("offering an entry", redis_scripts::Offer, keys, arguments);
}

// The script works out the number of offers as (#KEYS - 4) / 3, so every offer must add exactly
// three keys and four arguments. Two offers give 10 keys and 10 arguments. The find runs after all
// offers, so the rank returned already reflects them.
std::optional<RankedEntry> RedisRankIndex::OfferThenFind(std::span<const std::pair<WindowKey, ScoreEntry>> offers,
                                                         const WindowKey& window, PlayerId playerId) {
  // One script for the whole submit: Redis runs one call instead of one per window.
  std::vector<std::string> keys{settings.keyPrefix + "windows", RankingKey(window), PlayersKey(window)};
  std::vector<std::string> arguments{std::to_string(CachedTopDepth), std::to_string(playerId)};
  keys.reserve(4 + 3 * offers.size());
  arguments.reserve(2 + 4 * offers.size());
  for (const auto& [offerWindow, entry] : offers) {
    keys.push_back(RankingKey(offerWindow));
    keys.push_back(PlayersKey(offerWindow));
    keys.push_back(VersionKey(offerWindow));
    arguments.push_back(WindowId(offerWindow));
    arguments.push_back(std::to_string(entry.playerId));
    arguments.push_back(ScoreOf(entry));
    arguments.push_back(MemberOf(entry));
  }
  keys.push_back(MarkKey());
  return RankedOf(RequireScript("offering entries", redis_scripts::OfferThenFind, keys, arguments));
}

std::optional<RankedEntry> RedisRankIndex::Find(const WindowKey& window, PlayerId playerId) const {
  const auto [keys, arguments] = FindCall(window, playerId);
  return RankedOf(RequireScript("finding an entry", redis_scripts::Find, keys, arguments));
}

// Only a page from the top of at most CachedTopDepth entries uses the cache: a limit of 101 does,
// 102 does not. With `after`, the script finds the place by comparing score and member, so paging
// goes on correctly even if that entry has since been replaced or removed.
std::vector<RankedEntry> RedisRankIndex::Page(const WindowKey& window, const std::optional<ScoreEntry>& after,
                                              std::size_t limit) const {
  if (limit == 0) return {};
  if (!after && limit <= CachedTopDepth) return TopPage(window, limit);
  std::vector<std::string> arguments{std::to_string(std::min<std::size_t>(limit, 1'000'000))};
  if (after) {
    arguments.push_back(ScoreOf(*after));
    arguments.push_back(MemberOf(*after));
  }
  return RankedSlice(RequireScript("reading a page", redis_scripts::Page, {RankingKey(window), MarkKey()}, arguments).get());
}

std::vector<RankedEntry> RedisRankIndex::TopPage(const WindowKey& window, std::size_t limit) const {
  // Each page length is cached separately, so a page of 10 and a page of 50 from one window are
  // two entries.
  const std::string key = WindowId(window) + "#" + std::to_string(limit);
  std::string known = "-";  // no version Redis gives: the whole page comes
  {
    std::lock_guard guard(topsLock);
    auto cached = tops.find(key);
    if (cached != tops.end()) known = cached->second.version;
  }
  if (known != "-") {
    // A kept page costs Redis a read of the version (a two-key script): the page is current
    // when the version still reads as the one it was read at.
    RedisReplyPtr version =
        RequireScript("reading the top version", redis_scripts::TopVersion, {VersionKey(window), MarkKey()}, {});
    const std::string now = version->type == REDIS_REPLY_STRING ? std::string(version->str, version->len) : "0";
    if (now == known) {
      // The lock was released while Redis was asked, so another thread may have replaced or
      // cleared the page; it is looked up again and used only if it still carries the version just
      // confirmed.
      std::lock_guard guard(topsLock);
      auto cached = tops.find(key);
      if (cached != tops.end() && cached->second.version == now) return cached->second.entries;
    }
  }
  // At most twice: a page kept here may be replaced or dropped by another thread while Redis
  // says it is current; then the page is read whole.
  for (int attempt = 0; attempt < 2; ++attempt) {
    RedisReplyPtr reply = RequireScript("reading the top", redis_scripts::Top,
                                        {RankingKey(window), VersionKey(window), MarkKey()},
                                        {std::to_string(limit), known});
    if (reply->type != REDIS_REPLY_ARRAY || reply->elements == 0 || reply->element[0]->type != REDIS_REPLY_STRING) {
      return {};
    }
    std::string version(reply->element[0]->str, reply->element[0]->len);
    std::lock_guard guard(topsLock);
    // A lone version means nothing changed since `known`. If the local copy has gone meanwhile,
    // `known` goes back to "-", which cannot equal a "MARK:N" version, so the next reply carries
    // the entries.
    if (reply->elements == 1) {
      auto cached = tops.find(key);
      if (cached != tops.end() && cached->second.version == version) return cached->second.entries;
      known = "-";
      continue;
    }
    // The slice starts at element 1, after the version.
    std::vector<RankedEntry> entries = RankedSlice(reply.get(), 1);
    if (tops.size() >= 64) tops.clear();  // windows that ended, or lengths nobody asks for any more
    // A slower thread may store an older page over a newer one. Its older version then fails the
    // next check, so the cost is one more read and not a stale answer.
    tops[key] = CachedTop{std::move(version), entries};
    return entries;
  }
  return {};
}

// With `around` 2, a player at position 5 gets positions 3 to 7, while one at position 1 gets 0 to
// 3, as the slice is cut off at the top. An absent player gives an empty reply and so an empty
// result.
std::vector<RankedEntry> RedisRankIndex::Around(const WindowKey& window, PlayerId playerId, std::size_t around) const {
  return RankedSlice(RequireScript("reading around a player", redis_scripts::Around,
                                   {RankingKey(window), PlayersKey(window), MarkKey()},
                                   {std::to_string(playerId), std::to_string(std::min<std::size_t>(around, 1'000'000))})
                         .get());
}

std::uint64_t RedisRankIndex::Count(const WindowKey& window) const {
  RedisReplyPtr reply = RequireScript("counting entries", redis_scripts::Count, {RankingKey(window), MarkKey()}, {});
  if (reply->type != REDIS_REPLY_INTEGER || reply->integer < 0) return 0;
  return static_cast<std::uint64_t>(reply->integer);
}

// The script builds the keys of dropped windows itself, so it is given the prefix as first
// argument. An empty `live` drops every recorded window. Cached pages of live windows are cleared
// too and are simply read again.
void RedisRankIndex::Retain(std::span<const WindowKey> live) {
  std::vector<std::string> arguments{settings.keyPrefix};
  for (const WindowKey& window : live) arguments.push_back(WindowId(window));
  {
    std::lock_guard guard(topsLock);
    tops.clear();
  }
  const Script& retain = ScriptOf(redis_scripts::Retain);
  RunScript("forgetting ended windows", retain.source, retain.sha1, {settings.keyPrefix + "windows"}, arguments);
}

// False also when Redis gives no answer or an error, so false alone does not prove that the mark
// is gone.
bool RedisRankIndex::Built() const {
  RedisReplyPtr reply = Run("looking for the rebuilt mark", [&](RedisConnection& connection) {
    return connection.Command({"EXISTS", MarkKey()});
  });
  return reply && reply->type == REDIS_REPLY_INTEGER && reply->integer == 1;
}

std::optional<std::string> RedisRankIndex::TryLockRebuild(int seconds) {
  const std::string token = RandomHex();
  RedisReplyPtr reply = Run("taking the rebuild lock", [&](RedisConnection& connection) {
    return connection.Command({"SET", settings.keyPrefix + "rebuilding", token, "NX", "EX", std::to_string(seconds)});
  });
  // SET with NX answers with a status when it stored the token and with nil when the key already
  // existed, so any other reply type counts as not having the lock.
  if (!reply || reply->type != REDIS_REPLY_STATUS) return std::nullopt;
  return token;
}

// The script compares the token and deletes in one step, so a holder whose lock has expired cannot
// remove the lock another server has taken since.
void RedisRankIndex::UnlockRebuild(const std::string& token) {
  const Script& unlock = ScriptOf(redis_scripts::Unlock);
  RunScript("letting the rebuild lock go", unlock.source, unlock.sha1, {settings.keyPrefix + "rebuilding"}, {token});
}

// Returns nothing: a failure is only reported, and offers and reads keep being refused for as long
// as no mark exists.
void RedisRankIndex::MarkBuilt() {
  Run("marking the index rebuilt", [&](RedisConnection& connection) {
    // A fresh value each rebuild: top pages kept from before it never pass for current.
    return connection.Command({"SET", MarkKey(), RandomHex()});
  });
}

}  // namespace mtserver
