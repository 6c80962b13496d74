#!/usr/bin/env bash
# Sets up the machine, builds the Release build and starts the game.
# Extra arguments go to the game (see: tools/play.sh --help).
#   tools/play.sh --web   serves the browser game (bash tools/build-web.sh builds it) at
#                         http://127.0.0.1:8707/play until Ctrl-C, with no window of its own
# When nothing answers on the game's default server address (and --server does not point
# elsewhere), the game's own server, mergetide-server, is started beside it and stopped
# again when the game exits.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" release
build="$root/build/release"
game="$build/mergetide"
host=127.0.0.1
port=8707

# True when something takes connections on host:port.
answers() { (exec 3<>"/dev/tcp/$host/$port") 2>/dev/null; }

web_only=no
if [[ ${1:-} == --web ]]; then
  web_only=yes
  shift
  [[ -f "$root/build/web/site/play.html" ]] || { echo "play: no browser game yet: bash tools/build-web.sh builds it" >&2; exit 1; }
fi

own_server=yes
for arg in "$@"; do
  case "$arg" in
    --server|--server=*|--help|-h|--version) own_server=no ;;
  esac
done
if [[ $own_server == yes ]] && answers; then own_server=no; fi

server_pid=""
stop_server() {
  if [[ -n $server_pid ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=""
  fi
}
if [[ $own_server == yes ]]; then
  # (grep -c reads the whole list: an early exit would break the pipe under pipefail.)
  if [[ $(ninja -C "$build" -t targets all 2>/dev/null | grep -c '^mergetide-server:') -gt 0 ]]; then
    cmake --build "$build" --target mergetide-server
    "$build/mergetide-server" --port "$port" --bind "$host" &
    server_pid=$!
    trap stop_server EXIT
    trap 'stop_server; exit 130' INT TERM
    # Give it a moment to listen before the title asks for the version file.
    for _ in $(seq 1 50); do
      answers && break
      kill -0 "$server_pid" 2>/dev/null || { echo "play: mergetide-server did not start" >&2; server_pid=""; break; }
      sleep 0.1
    done
  else
    echo "play: this build has no mergetide-server yet; the game starts without its server" \
         "(the title will say there is no connection)" >&2
  fi
fi

if [[ -f "$root/build/web/site/play.html" ]]; then
  echo "play: the browser game is at http://$host:$port/play" >&2
fi
if [[ $web_only == yes ]]; then
  [[ -n $server_pid ]] || { echo "play: something else answers on $host:$port already" >&2; exit 1; }
  wait "$server_pid"
  exit $?
fi

status=0
"$game" "$@" || status=$?
stop_server
exit "$status"
