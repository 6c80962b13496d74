#!/usr/bin/env bash
# Builds the Release build and runs the server's benchmarks:
#   the rank index at ten million players, the server's start with ten million rows,
#   the mixed load (80 % reads, 20 % submits) with a million players over 64 keep-alive
#   connections, and the version file alone. Each run is bounded (seconds, players) and
#   talks to 127.0.0.1 only; the seeded stores are kept in $MERGETIDE_BENCH_DIR (default
#   /tmp/mergetide-server-bench) so a second run skips the seeding.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" release
bench="$root/build/release/bench/server"
dir=${MERGETIDE_BENCH_DIR:-/tmp/mergetide-server-bench}
mkdir -p "$dir"
"$bench/mergetide_rank_bench" 10000000
"$bench/mergetide_server_load" --mode start --players 10000000 --data-dir "$dir/p10m"
"$bench/mergetide_server_load" --mode mixed --players 1000000 --seconds 10 --connections 64 --data-dir "$dir/p1m"
"$bench/mergetide_server_load" --mode version --players 1000000 --seconds 10 --connections 64 --data-dir "$dir/p1m"
# The web board (GET /, 100 rows a page) on half the connections beside the mixed API load on the rest.
"$bench/mergetide_server_load" --mode web --players 1000000 --seconds 10 --connections 64 --data-dir "$dir/p1m"
# Slowloris and idle keep-alive, 10,000 connections each from 127.0.0.1, beside a client from
# 127.0.0.2: with the default cap per address, and with the cap off so the server holds them all.
python3 "$root/bench/server/attack.py" --server "$root/build/release/mergetide-server" --connections 10000 --seconds 15
python3 "$root/bench/server/attack.py" --server "$root/build/release/mergetide-server" --connections 10000 --seconds 15 \
  --per-address 0
# The web board and the top 100 as JSON under wrk, against nginx serving the same bytes.
bash "$root/bench/server/nginx-floor.sh" "$root/build/release" 1000000
# Replay checks: one alone, a saturated pool of checkers, and reads of a 100,000-player board beside it.
"$bench/mergetide_verify_bench" --players 100000
# The storage of several servers, on throwaway instances (tools/test-services.sh) with
# PostgreSQL's fsync on: the Redis rank index at a million players, the PostgreSQL store, and
# the same mixed load on PostgreSQL + Redis (seeded afresh into the new database each run).
export MERGETIDE_SERVICES_FSYNC=on
bash "$root/tools/test-services.sh" "$bench/mergetide_redis_rank_bench" 1000000
# The same rank lookups against redis-benchmark's ZREVRANK on the same Redis.
bash "$root/tools/test-services.sh" "$root/bench/server/redis-floor.sh" "$root/build/release" 1000000
bash "$root/tools/test-services.sh" "$bench/mergetide_postgres_store_bench" 1000000
bash "$root/tools/test-services.sh" sh -c '"$0" --mode mixed --players 1000000 --seconds 10 --connections 64 \
  --db "$MERGETIDE_TEST_POSTGRES" --redis "$MERGETIDE_TEST_REDIS"' "$bench/mergetide_server_load"
