#!/usr/bin/env bash
# Sets up the machine, builds the Release build and starts the game.
# Extra arguments go to the game (see: tools/play.sh --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" release
exec "$root/build/release/mergetide" "$@"
