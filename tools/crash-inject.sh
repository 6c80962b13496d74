#!/usr/bin/env bash
# The long crash-injection run: saving sessions killed at every step of their saves (each
# write, fsync, close, rename, folder fsync; half of them after a failed step), KILLS times
# over in one data dir (default 1000). After each kill every file must parse and the best
# score must not have gone backwards. The test suite runs a short version of the same test.
#   tools/crash-inject.sh [KILLS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-1000}
[[ "$kills" =~ ^[0-9]+$ && "$kills" -ge 1 ]] || { echo "crash-inject: KILLS must be a whole number from 1" >&2; exit 2; }
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" asan
start=$(date +%s)
MERGETIDE_CRASH_KILLS=$kills "$root/build/asan/tests/mergetide_tests" \
  --gtest_filter='CrashInjectionTest.*' 2>&1 | grep -E "crash injection:|OK|FAILED|Failure" 
status=${PIPESTATUS[0]}
echo "crash-inject: $kills kills in $(( $(date +%s) - start )) s"
exit "$status"
