#pragma once

// The Lua scripts the Redis rank index runs (rank/RedisRankIndex.h has the key layout).
// Each runs atomically inside Redis, so every server process sees one order of changes.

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

/// KEYS: ranking, players, windows, top version. ARGV: window id, player id, -score, member,
/// top depth. Keeps the offered entry when the player has none or it is better; 1 when it was
/// kept. An entry kept within the top `depth` positions changes the top: its version goes up.
inline constexpr const char* Offer = MT_REDIS_BEFORE R"lua(
local neg = tonumber(ARGV[3])
local current = redis.call('HGET', KEYS[2], ARGV[2])
if current then
  local held = redis.call('ZSCORE', KEYS[1], current)
  if held then
    held = tonumber(held)
    if neg > held or (neg == held and not before(ARGV[4], current)) then return 0 end
    redis.call('ZREM', KEYS[1], current)
  end
end
redis.call('ZADD', KEYS[1], neg, ARGV[4])
redis.call('HSET', KEYS[2], ARGV[2], ARGV[4])
redis.call('SADD', KEYS[3], ARGV[1])
if KEYS[4] and redis.call('ZRANK', KEYS[1], ARGV[4]) < tonumber(ARGV[5]) then redis.call('INCR', KEYS[4]) end
return 1
)lua";

/// KEYS: ranking, top version. ARGV: limit, the version the caller holds. {version} when the
/// top has not changed since that version, else {version, slice of the top}.
inline constexpr const char* Top = MT_REDIS_SLICE R"lua(
local version = redis.call('GET', KEYS[2]) or '0'
if version == ARGV[2] then return {version} end
local out = slice(KEYS[1], 0, tonumber(ARGV[1]))
table.insert(out, 1, version)
return out
)lua";

/// KEYS: ranking, players. ARGV: player id. {member, score, strictly higher} or nil.
inline constexpr const char* Find = R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return false end
local score = redis.call('ZSCORE', KEYS[1], member)
if not score then return false end
return {member, score, redis.call('ZCOUNT', KEYS[1], '-inf', '(' .. score)}
)lua";

/// KEYS: ranking. ARGV: limit[, -score, member of the cursor]. A slice from just after the
/// cursor (found by binary search among the entries of the cursor's score) or the top.
inline constexpr const char* Page = MT_REDIS_BEFORE MT_REDIS_SLICE R"lua(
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

/// KEYS: ranking, players. ARGV: player id, around. The slice around the player, or {}.
inline constexpr const char* Around = MT_REDIS_SLICE R"lua(
local member = redis.call('HGET', KEYS[2], ARGV[1])
if not member then return {} end
local position = redis.call('ZRANK', KEYS[1], member)
if not position then return {} end
local around = tonumber(ARGV[2])
local first = math.max(0, position - around)
return slice(KEYS[1], first, position + around - first + 1)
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

#undef MT_REDIS_BEFORE
#undef MT_REDIS_SLICE

}  // namespace mtserver::redis_scripts
