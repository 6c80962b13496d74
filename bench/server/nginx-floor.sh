#!/usr/bin/env bash
# The web board (GET /, 100 rows, as a browser asking in English) and the top 100 as JSON
# (GET /v1/leaderboards/WorldRecords?limit=100), each loaded by wrk on 64 keep-alive
# connections, against their floor: Debian's nginx serving the very same bytes from files,
# started here as a plain process on loopback. The two are loaded in turn (ours, nginx, ours,
# nginx, ...) for the same time each, and the ratio of their medians is printed: the goal is
# 0.8 at least. Bounded: ROUNDS rounds of SECONDS seconds a side; 127.0.0.1 only.
#
#   bench/server/nginx-floor.sh BUILD_DIR [PLAYERS] [SECONDS] [ROUNDS]
#
# BUILD_DIR is a Release build (build/release). The seeded store is kept in
# $MERGETIDE_BENCH_DIR/pPLAYERS (default /tmp/mergetide-server-bench) so a second run skips
# the seeding. Both servers may use every core; wrk gets 4 threads.
set -euo pipefail
build=$(cd "${1:?usage: nginx-floor.sh BUILD_DIR [PLAYERS] [SECONDS] [ROUNDS]}" && pwd)
players=${2:-1000000}
seconds=${3:-5}
rounds=${4:-3}
for tool in wrk nginx curl; do
  command -v "$tool" >/dev/null || { echo "nginx-floor: $tool is missing (tools/setup.sh installs it)" >&2; exit 1; }
done
data=${MERGETIDE_BENCH_DIR:-/tmp/mergetide-server-bench}/p$players
mkdir -p "$data"
scratch=$(mktemp -d /tmp/mergetide-nginx-floor-XXXXXX)
server_pid=""
nginx_pid=""
finish() {
  [[ -n "$server_pid" ]] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [[ -n "$nginx_pid" ]] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap finish EXIT

# The store, seeded once (the load client seeds it and starts the server once, doing nothing else).
"$build/bench/server/mergetide_server_load" --mode start --players "$players" --data-dir "$data" >/dev/null

# Our server, on a port of its choosing.
"$build/mergetide-server" --data-dir "$data" --port 0 --bind 127.0.0.1 --no-verify 2>"$scratch/server.log" &
server_pid=$!
port=""
for _ in $(seq 1 600); do
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$scratch/server.log" | head -1)
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || { echo "nginx-floor: the server did not start:" >&2; cat "$scratch/server.log" >&2; exit 1; }
ours="http://127.0.0.1:$port"

# The same bytes as files for nginx.
mkdir -p "$scratch/root/v1/leaderboards" "$scratch/logs" "$scratch/temp"
language="Accept-Language: en-US,en;q=0.9"
curl -sf -H "$language" "$ours/" -o "$scratch/root/index.html"
curl -sf "$ours/v1/leaderboards/WorldRecords?limit=100" -o "$scratch/root/v1/leaderboards/top.json"

# nginx as a plain process: never root (as root, it runs as nobody), on a free port.
nginx_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat >"$scratch/nginx.conf" <<EOF
worker_processes auto;
daemon off;
pid $scratch/nginx.pid;
error_log $scratch/logs/error.log warn;
events { worker_connections 1024; }
http {
  access_log off;
  client_body_temp_path $scratch/temp/body;
  proxy_temp_path $scratch/temp/proxy;
  fastcgi_temp_path $scratch/temp/fastcgi;
  uwsgi_temp_path $scratch/temp/uwsgi;
  scgi_temp_path $scratch/temp/scgi;
  keepalive_requests 100000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $scratch/root;
    location = / { default_type "text/html; charset=utf-8"; try_files /index.html =404; }
    location = /v1/leaderboards/WorldRecords { default_type application/json; try_files /v1/leaderboards/top.json =404; }
  }
}
EOF
as_plain=()
if [[ $(id -u) -eq 0 ]]; then
  chmod -R a+rwX "$scratch"
  as_plain=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${as_plain[@]}" nginx -e "$scratch/logs/error.log" -p "$scratch" -c "$scratch/nginx.conf" &
nginx_pid=$!
floor="http://127.0.0.1:$nginx_port"
for _ in $(seq 1 100); do curl -sf "$floor/" -o /dev/null && break; sleep 0.1; done
cmp -s <(curl -sf "$floor/") "$scratch/root/index.html" || { echo "nginx-floor: nginx does not serve the page" >&2; exit 1; }

# Requests a second of one wrk run.
rate() {
  wrk -t4 -c64 -d"${seconds}s" -H "$language" "$1" | sed -n 's/^Requests\/sec: *\([0-9.]*\).*/\1/p'
}
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for what in "web board GET / ($(stat -c %s "$scratch/root/index.html") bytes)|/" \
            "top 100 as JSON ($(stat -c %s "$scratch/root/v1/leaderboards/top.json") bytes)|/v1/leaderboards/WorldRecords?limit=100"; do
  name=${what%%|*}
  path=${what##*|}
  ours_rates=()
  floor_rates=()
  for _ in $(seq 1 "$rounds"); do
    ours_rates+=("$(rate "$ours$path")")
    floor_rates+=("$(rate "$floor$path")")
  done
  a=$(printf '%s\n' "${ours_rates[@]}" | median)
  b=$(printf '%s\n' "${floor_rates[@]}" | median)
  printf '%-40s ours %9.0f req/s   nginx %9.0f req/s   ratio %.2f (goal >= 0.8)\n' "$name" "$a" "$b" \
    "$(awk -v a="$a" -v b="$b" 'BEGIN {print (b > 0) ? a / b : 0}')"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
