#!/usr/bin/env bash
# Sets up what playing needs, builds the game and its server (Release, nothing else) and
# starts the game. Extra arguments go to the game (see: tools/play.sh --help).
# The game starts its own server when none is named and none answers at 127.0.0.1:8707
# (see "The game's own server" in the README).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" play
build="$root/build/play"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERGETIDE_SANITIZE=OFF \
        -DMERGETIDE_TESTS=OFF -DMERGETIDE_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target mergetide mergetide-server
# --web: only the server, which serves the browser game (bash tools/build-web.sh builds it) at /play.
if [[ ${1:-} == --web ]]; then
  shift
  [[ -f "$root/build/web/site/play.html" ]] || { echo "play: no browser game yet: bash tools/build-web.sh builds it" >&2; exit 1; }
  echo "play: the browser game is at http://127.0.0.1:8707/play (Ctrl-C stops it)" >&2
  exec "$build/mergetide-server" --port 8707 --bind 127.0.0.1 "$@"
fi
exec "$build/mergetide" "$@"
