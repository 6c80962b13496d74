#!/usr/bin/env bash
# Sets up the machine, builds the sanitizer build and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" asan
# The Release build the package test packs (tests/CMakeLists.txt).
bash "$root/tools/build.sh" package
# The browser game, for its tests in headless Chromium (they skip without it).
if ! bash "$root/tools/build-web.sh"; then
  echo "test: the browser game could not be built here, so its tests will be skipped" >&2
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
jobs=$(nproc 2>/dev/null || echo 2)
# A short fuzzing run of every harness (tools/fuzz.sh runs them for longer).
bash "$root/tools/fuzz.sh" "${MERGETIDE_FUZZ_SECONDS:-4}"
# A short soak (tools/soak.sh HOURS runs long ones).
bash "$root/tools/soak.sh" "${MERGETIDE_SOAK_HOURS:-0.1}"
cd "$root/build/asan"
# One shuffled pass: each shard of the test programs runs its tests in an order of this seed
# (MERGETIDE_TEST_SEED=N runs that order again; gtest prints it at each shard's top).
seed=${MERGETIDE_TEST_SEED:-$(((RANDOM * 32768 + RANDOM) % 99999 + 1))}
echo "test: the tests run shuffled with the seed $seed (MERGETIDE_TEST_SEED=$seed repeats the order)"
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=$seed
# The PostgreSQL and Redis tests run against throwaway instances that live as long as ctest.
bash "$root/tools/test-services.sh" ctest --output-on-failure -j "$jobs" "$@"
