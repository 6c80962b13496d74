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
