#!/usr/bin/env bash
# Builds the Release build and runs the benchmarks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" release
exec "$root/build/release/bench/mergetide_bench" "$@"
