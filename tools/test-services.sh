#!/usr/bin/env bash
# Runs a command beside a throwaway PostgreSQL and a throwaway Redis, both on 127.0.0.1 on
# free ports, and stops them both when the command ends, however it ends:
#   tools/test-services.sh ctest -j6
# The command finds them in MERGETIDE_TEST_POSTGRES (a postgresql:// URL) and
# MERGETIDE_TEST_REDIS (a redis:// URL). MERGETIDE_SERVICES_FSYNC=on keeps PostgreSQL's
# fsync on (for benchmarks); tests run with it off, as nothing here outlives the run.
set -euo pipefail

if [[ $# -eq 0 ]]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [[ -z "$pg_bin" || ! -x "$pg_bin/initdb" ]]; then
  echo "test-services: no PostgreSQL under /usr/lib/postgresql (run tools/setup.sh)" >&2
  exit 1
fi
if ! command -v redis-server >/dev/null; then
  echo "test-services: no redis-server (run tools/setup.sh)" >&2
  exit 1
fi

work=$(mktemp -d /tmp/mergetide-services.XXXXXX)
chmod 755 "$work"
pg_data="$work/pg/data"
pg_socket="$work/pg/socket"
redis_dir="$work/redis"
mkdir -p "$pg_data" "$pg_socket" "$redis_dir"

# initdb refuses root: the cluster then belongs to the postgres user.
as_pg=()
if [[ $(id -u) -eq 0 ]]; then
  chown -R postgres:postgres "$work/pg"
  as_pg=(runuser -u postgres --)
fi

redis_pid=""
pg_started=""
stop_services() {
  local status=$?
  if [[ -n "$pg_started" ]]; then
    "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  if [[ -n "$redis_pid" ]] && kill -0 "$redis_pid" 2>/dev/null; then
    kill "$redis_pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$redis_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$redis_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap stop_services EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A port nothing on 127.0.0.1 listens on now (the services retry if one is taken meanwhile).
free_port() {
  local port
  for _ in $(seq 1 200); do
    port=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  echo "test-services: no free port found" >&2
  return 1
}

fsync=${MERGETIDE_SERVICES_FSYNC:-off}
"${as_pg[@]}" "$pg_bin/initdb" -D "$pg_data" -U postgres --auth=trust -E UTF8 --locale=C.UTF-8 --no-sync \
  >"$work/initdb.log" 2>&1 || { cat "$work/initdb.log" >&2; exit 1; }
for attempt in 1 2 3 4 5; do
  pg_port=$(free_port)
  if "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$pg_data" -l "$work/pg/server.log" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $pg_port -k $pg_socket -c fsync=$fsync -c max_connections=300" \
      start >/dev/null 2>&1; then
    pg_started=1
    break
  fi
  [[ $attempt -eq 5 ]] && { echo "test-services: PostgreSQL did not start" >&2; cat "$work/pg/server.log" >&2; exit 1; }
done

for attempt in 1 2 3 4 5; do
  redis_port=$(free_port)
  redis-server --port "$redis_port" --bind 127.0.0.1 --save "" --appendonly no --dir "$redis_dir" \
    --logfile "$redis_dir/redis.log" --daemonize no >/dev/null 2>&1 &
  redis_pid=$!
  up=""
  for _ in $(seq 1 50); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$redis_port") 2>/dev/null; then up=1; break; fi
    kill -0 "$redis_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n "$up" ]] && break
  kill "$redis_pid" 2>/dev/null || true
  redis_pid=""
  [[ $attempt -eq 5 ]] && { echo "test-services: Redis did not start" >&2; cat "$redis_dir/redis.log" >&2; exit 1; }
done

export MERGETIDE_TEST_POSTGRES="postgresql://postgres@127.0.0.1:$pg_port/postgres"
export MERGETIDE_TEST_REDIS="redis://127.0.0.1:$redis_port"
echo "test-services: PostgreSQL on 127.0.0.1:$pg_port, Redis on 127.0.0.1:$redis_port"
status=0
"$@" || status=$?
exit "$status"
