#pragma once

// The Lua scripts the Redis rank index runs (rank/RedisRankIndex.h has the key layout).
// Each runs atomically inside Redis, so every server process sees one order of changes.
// Every script that reads or offers takes the rebuilt mark as its last key and refuses with
// an error starting "LOST" when the mark is gone: Redis lost its data (FLUSHALL, a failover to
// an empty replica), and an answer from what is left would be a wrong one.

namespace mtserver::redis_scripts {

// Bytewise "a sorts before b" for two members of equal length: the order Redis itself keeps
// between members of equal score (Lua's own < on strings follows the locale).
#define MT_REDIS_BEFORE                                    \
  "local function before(a, b)\n"                          \
  "  for i = 1, #a do\n"                                   \
  "    local x, y = string.byte(a, i), string.byte(b, i)\n" \
  "    if x ~= y then return x < y end\n"                  \
  "  end\n"                                                \
  "  return false\n"                                       \
  "end\n"

// The first step of every read and offer: the mark must be there.
#define MT_REDIS_BUILT                                                      \
  "if redis.call('EXISTS', KEYS[#KEYS]) == 0 then\n"                        \
  "  return redis.error_reply('LOST the rank index lost its data')\n"       \
  "end\n"

// {rank base, first position, member, score, member, score, ...} for up to `limit` entries
// from position `first`; the rank base is the number of strictly higher scores than the
// first entry's.
#define MT_REDIS_SLICE                                                            \
  "local function slice(z, first, limit)\n"                                       \
  "  if limit <= 0 then return {0, first} end\n"                                  \
  "  local items = redis.call('ZRANGE', z, first, first + limit - 1, 'WITHSCORES')\n" \
  "  if #items == 0 then return {0, first} end\n"                                 \
  "  local out = {redis.call('ZCOUNT', z, '-inf', '(' .. items[2]), first}\n"      \
  "  for i = 1, #items do out[#out + 1] = items[i] end\n"                         \
  "  return out\n"                                                                \
  "end\n"

// Offers one entry: keeps it when the player has none in `z` (keyed by player in `h`) or it is
// better; records window `id` in the set `w`. When it lands within the top `depth` positions the
// top changed and `v` goes up: it did when it sorts no later than the entry now at position
// depth - 1 (near the head of the set, so cheaper to reach than the new entry's own rank).
// Returns the member and the Redis score (as text) the player holds afterwards, and whether
// the offered entry was kept.
#define MT_REDIS_OFFER                                                                        \
  "local function offer(w, z, h, v, id, pid, neg, member, depth)\n"                            \
  "  local current = redis.call('HGET', h, pid)\n"                                            \
  "  if current then\n"                                                                       \
  "    local held = redis.call('ZSCORE', z, current)\n"                                       \
  "    if held then\n"                                                                        \
  "      local n = tonumber(held)\n"                                                          \
  "      if tonumber(neg) > n or (tonumber(neg) == n and not before(member, current)) then\n" \
  "        return current, held, false\n"                                                      \
  "      end\n"                                                                               \
  "      redis.call('ZREM', z, current)\n"                                                    \
  "    end\n"                                                                                 \
  "  end\n"                                                                                   \
  "  redis.call('ZADD', z, neg, member)\n"                                                    \
  "  redis.call('HSET', h, pid, member)\n"                                                    \
  "  redis.call('SADD', w, id)\n"                                                             \
  "  if v then\n"                                                                             \
  "    local last = redis.call('ZRANGE', z, depth - 1, depth - 1, 'WITHSCORES')\n"            \
  "    if #last == 0 or tonumber(neg) < tonumber(last[2]) or\n"                               \
  "       (tonumber(neg) == tonumber(last[2]) and not before(last[1], member)) then\n"        \
  "      redis.call('INCR', v)\n"                                                             \
  "    end\n"                                                                                 \
  "  end\n"                                                                                   \
  "  return member, neg, true\n"                                                              \
  "end\n"

/// KEYS: ranking, players, windows, top version, mark. ARGV: window id, player id, -score,
/// member, top depth. Keeps the offered entry when the player has none or it is better; 1 when
/// it was kept. An entry kept within the top `depth` positions changes the top: its version goes up.
inline constexpr const char* Offer = MT_REDIS_BUILT MT_REDIS_BEFORE MT_REDIS_OFFER R"lua(
local _, _, kept = offer(KEYS[3], KEYS[1], KEYS[2], KEYS[4], ARGV[1], ARGV[2], ARGV[3], ARGV[4], tonumber(ARGV[5]))
if kept then return 1 end
return 0
)lua";

/// What a submit does to the index, in one script: offers, then a find.
/// KEYS: windows, the found window's ranking and players, then per offer its ranking, players
/// and top version, then the mark. ARGV: top depth, the found player's id, then per offer
/// window id, player id, -score, member. Returns what Find returns, for the found window,
/// after every offer.
inline constexpr const char* OfferThenFind = MT_REDIS_BUILT MT_REDIS_BEFORE MT_REDIS_OFFER R"lua(
local depth = tonumber(ARGV[1])
local found, foundScore
local offers = (#KEYS - 4) / 3
for i = 0, offers - 1 do
  local z, a = KEYS[4 + 3 * i], 3 + 4 * i
  local member, score = offer(KEYS[1], z, KEYS[5 + 3 * i], KEYS[6 + 3 * i], ARGV[a], ARGV[a + 1], ARGV[a + 2],
                              ARGV[a + 3], depth)
  if z == KEYS[2] and ARGV[a + 1] == ARGV[2] then found, foundScore = member, score end
end
if not found then
  found = redis.call('HGET', KEYS[3], ARGV[2])
  if not found then return false end
  foundScore = redis.call('ZSCORE', KEYS[2], found)
  if not foundScore then return false end
end
return {found, foundScore, redis.call('ZCOUNT', KEYS[2], '-inf', '(' .. foundScore)}
)lua";

/// KEYS: ranking, top version, mark. ARGV: limit, the version the caller holds. {version}
/// when the top has not changed since that version, else {version, slice of the top}. The
/// version is "MARK:N": a rebuild after a loss sets a new mark, so a page kept from before
/// never passes for current.
inline constexpr const char* Top = MT_REDIS_BUILT MT_REDIS_SLICE R"lua(
local version = redis.call('GET', KEYS[3]) .. ':' .. (redis.call('GET', KEYS[2]) or '0')
if version == ARGV[2] then return {version} end
local out = slice(KEYS[1], 0, tonumber(ARGV[1]))
table.insert(out, 1, version)
return out
)lua";

/// KEYS: ranking, players, mark. ARGV: player id. {member, score, strictly higher} or nil.
inline constexpr const char* Find = MT_REDIS_BUILT R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return false end
local score = redis.call('ZSCORE', KEYS[1], member)
if not score then return false end
return {member, score, redis.call('ZCOUNT', KEYS[1], '-inf', '(' .. score)}
)lua";

/// KEYS: ranking, mark. ARGV: limit[, -score, member of the cursor]. A slice from just after
/// the cursor (found by binary search among the entries of the cursor's score) or the top.
inline constexpr const char* Page = MT_REDIS_BUILT MT_REDIS_BEFORE MT_REDIS_SLICE R"lua(
local first = 0
if ARGV[2] then
  local lo = redis.call('ZCOUNT', KEYS[1], '-inf', '(' .. ARGV[2])
  local hi = lo + redis.call('ZCOUNT', KEYS[1], ARGV[2], ARGV[2])
  while lo < hi do
    local mid = math.floor((lo + hi) / 2)
    local member = redis.call('ZRANGE', KEYS[1], mid, mid)[1]
    if before(ARGV[3], member) then hi = mid else lo = mid + 1 end
  end
  first = lo
end
return slice(KEYS[1], first, tonumber(ARGV[1]))
)lua";

/// KEYS: ranking, players, mark. ARGV: player id, around. The slice around the player, or {}.
inline constexpr const char* Around = MT_REDIS_BUILT MT_REDIS_SLICE R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return {} end
local position = redis.call('ZRANK', KEYS[1], member)
if not position then return {} end
local around = tonumber(ARGV[2])
local first = math.max(0, position - around)
return slice(KEYS[1], first, position + around - first + 1)
)lua";

/// KEYS: ranking, mark. The entries the window holds.
inline constexpr const char* Count = MT_REDIS_BUILT R"lua(
return redis.call('ZCARD', KEYS[1])
)lua";

/// KEYS: top version, mark. The top's version as Top gives it ("MARK:N"), for a page kept in
/// a process to be checked without a read of the page.
inline constexpr const char* TopVersion = MT_REDIS_BUILT R"lua(
return redis.call('GET', KEYS[2]) .. ':' .. (redis.call('GET', KEYS[1]) or '0')
)lua";

/// KEYS: the rebuild lock. ARGV: the holder's token. Lets the lock go when that holder has it.
inline constexpr const char* Unlock = R"lua(
if redis.call('GET', KEYS[1]) == ARGV[1] then return redis.call('DEL', KEYS[1]) end
return 0
)lua";

/// KEYS: loaded ranking, loaded players, ranking, players, windows, top version. ARGV: window
/// id. Puts a window loaded under temporary keys in place of the live one, in one step.
inline constexpr const char* Swap = R"lua(
for i = 1, 2 do
  if redis.call('EXISTS', KEYS[i]) == 1 then
    redis.call('RENAME', KEYS[i], KEYS[i + 2])
    redis.call('PERSIST', KEYS[i + 2])
  else
    redis.call('DEL', KEYS[i + 2])
  end
end
redis.call('SADD', KEYS[5], ARGV[1])
redis.call('INCR', KEYS[6])
return 1
)lua";

/// KEYS: windows. ARGV: key prefix, live window ids... Forgets every window not live, except
/// one newer than every live window of its board and period (a server whose clock is ahead
/// has opened it); returns how many went.
inline constexpr const char* Retain = R"lua(
local function parse(id) return string.match(id, '^(.*)|(%a+)|(-?%d+)$') end
local live, newest = {}, {}
for i = 2, #ARGV do
  live[ARGV[i]] = true
  local board, period, start = parse(ARGV[i])
  if board then
    local key, s = board .. '|' .. period, tonumber(start)
    if not newest[key] or s > newest[key] then newest[key] = s end
  end
end
local dropped = 0
for _, id in ipairs(redis.call('SMEMBERS', KEYS[1])) do
  if not live[id] then
    local board, period, start = parse(id)
    local keep = false
    if board then
      local n = newest[board .. '|' .. period]
      keep = n ~= nil and tonumber(start) > n
    end
    if not keep then
      redis.call('DEL', ARGV[1] .. 'z:' .. id, ARGV[1] .. 'h:' .. id, ARGV[1] .. 'v:' .. id)
      redis.call('SREM', KEYS[1], id)
      dropped = dropped + 1
    end
  end
end
return dropped
)lua";

#undef MT_REDIS_BUILT
#undef MT_REDIS_BEFORE
#undef MT_REDIS_SLICE
#undef MT_REDIS_OFFER

}  // namespace mtserver::redis_scripts
