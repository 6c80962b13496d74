#!/usr/bin/env bash
# Rank lookups through the Redis rank index (mergetide_redis_rank_bench: 32 clients, one
# player's rank each time) against their floor: redis-benchmark's ZREVRANK on the same Redis,
# 32 clients, on a sorted set of as many members. Prints both and their ratio (the goal is 0.8
# at least). Run under tools/test-services.sh, which starts a throwaway Redis on loopback:
#
#   tools/test-services.sh bench/server/redis-floor.sh BUILD_DIR [PLAYERS]
set -euo pipefail
build=$(cd "${1:?usage: redis-floor.sh BUILD_DIR [PLAYERS]}" && pwd)
players=${2:-1000000}
url=${MERGETIDE_TEST_REDIS:?run it under tools/test-services.sh}
hostport=${url#redis://}
hostport=${hostport%%/*}
host=${hostport%%:*}
port=${hostport##*:}
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
ours=$("$build/bench/server/mergetide_redis_rank_bench" "$players" | tee /dev/stderr |
  sed -n 's/^Find throughput, 32 clients *\([0-9]*\) lookups\/s.*/\1/p')
# The floor's set: PLAYERS members with random scores, then ZREVRANK of random members.
redis-benchmark -h "$host" -p "$port" -q -c 32 -P 64 -n "$players" -r "$players" \
  zadd mergetide-floor __rand_int__ member:__rand_int__ >/dev/null
floor=$(redis-benchmark -h "$host" -p "$port" -q -c 32 -n 400000 -r "$players" \
  zrevrank mergetide-floor member:__rand_int__ | sed -n 's/.*: *\([0-9.]*\) requests per second.*/\1/p' | tail -1)
redis-cli -h "$host" -p "$port" del mergetide-floor >/dev/null
printf 'rank lookups: ours %s/s, redis-benchmark ZREVRANK %s/s, ratio %.2f (goal >= 0.8)\n' "$ours" "$floor" \
  "$(awk -v a="$ours" -v b="$floor" 'BEGIN {print (b > 0) ? a / b : 0}')"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
