#!/usr/bin/env bash
# Soak: the sanitizer build plays headless with the bot for HOURS hours of game time
# (fractions allowed: 0.05 is three minutes), in one process, while its memory (RSS) is
# sampled every second. It fails on a sanitizer report (ASan, UBSan, a leak found at exit),
# a non-zero exit, or memory that keeps growing: RSS at the end more than 25% (and 32 MB)
# above RSS at a fifth of the run. Start-up and the sanitizer's quarantine take about 30 s
# of wall time to settle, so growth is judged only on runs of at least a minute.
#   tools/soak.sh HOURS [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
hours=${1:?usage: tools/soak.sh HOURS [SEED]}
seed=${2:-1}
[[ "$hours" =~ ^[0-9]*\.?[0-9]+$ ]] || { echo "soak: HOURS must be a number (e.g. 1 or 0.05)" >&2; exit 2; }
seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
[[ "$seconds" -ge 1 ]] || { echo "soak: HOURS is too small" >&2; exit 2; }
bash "$root/tools/setup.sh" >/dev/null
bash "$root/tools/build.sh" asan >/dev/null 2>&1 || { bash "$root/tools/build.sh" asan; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/mergetide-soak-XXXXXX")
server_pid=
trap '[[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null; rm -rf "$work"' EXIT

# The game's own server on a free loopback port, so the title lets the bot in and its
# scores go somewhere: the soak covers the leaderboard client too.
"$root/build/asan/mergetide-server" --bind 127.0.0.1 --port 0 --data-dir "$work/server" \
  --submit-interval 0 --access-log off --no-verify 2>"$work/server.log" &
server_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.log" | head -n 1)
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || { echo "soak: the server did not start (see $work/server.log)" >&2; cat "$work/server.log" >&2; exit 1; }
samples="$root/build/asan/soak-memory.csv"
log="$root/build/asan/soak.log"
echo "wall_s,rss_kb" >"$samples"
start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1:quarantine_size_mb=32:abort_on_error=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ALSOFT_DRIVERS=null \
  "$root/build/asan/mergetide" --headless --autoplay --seed "$seed" --seconds "$seconds" \
  --data-dir "$work/data" --trace "$work/trace.jsonl" --server "http://127.0.0.1:$port" >"$log" 2>&1 &
pid=$!
while kill -0 "$pid" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || true)
  [[ -n "$rss" ]] && echo "$(( $(date +%s) - start )),$rss" >>"$samples"
  sleep 1
done
set +e
wait "$pid"
code=$?
set -e
wall=$(( $(date +%s) - start ))

games=$(grep -c '"event":"game_over"' "$work/trace.jsonl" || true)
drops=$(grep -c '"event":"piece_dropped"' "$work/trace.jsonl" || true)
read -r first peak last < <(awk -F, 'NR > 1 { rss[n++] = $2; if ($2 > peak) peak = $2 }
  END { if (n == 0) { print 0, 0, 0; exit } print rss[int(n / 5)], peak, rss[n - 1] }' "$samples")
echo "soak: ${seconds} s of game time in ${wall} s, seed ${seed}: ${games} games, ${drops} drops"
echo "soak: RSS ${first} kB at a fifth of the run, ${last} kB at the end, ${peak} kB at most (samples: $samples)"

status=0
if grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:' "$log"; then
  echo "soak: FAILED, a sanitizer report (see $log)"; status=1
fi
if [[ $code -ne 0 ]]; then echo "soak: FAILED, the game exited with $code (see $log)"; status=1; fi
if [[ "$drops" -eq 0 ]]; then echo "soak: FAILED, the bot never dropped a piece (see $log)"; status=1; fi
if [[ $wall -lt 60 ]]; then
  echo "soak: too short to judge memory growth (under a minute of wall time)"
elif [[ "$first" -gt 0 ]] && awk -v a="$first" -v b="$last" 'BEGIN { exit !(b > a * 1.25 && b - a > 32768) }'; then
  echo "soak: FAILED, memory kept growing"; status=1
fi
[[ $status -eq 0 ]] && echo "soak: clean"
exit $status
