#!/usr/bin/env bash
# Configures (once) and builds one of the two builds, incrementally:
#   tools/build.sh release   the Release build for play and benchmarks (build/release)
#   tools/build.sh asan      the AddressSanitizer + UBSan build for the tests (build/asan)
#   tools/build.sh fuzz      the libFuzzer harnesses, clang 14 with ASan + UBSan (build/fuzz)
#   tools/build.sh package   what the Debian packages hold: Release, no tests or benchmarks (build/package)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:-release}
shift || true
case "$kind" in
  release) dir="$root/build/release"; flags=(-DCMAKE_BUILD_TYPE=Release -DMERGETIDE_SANITIZE=OFF) ;;
  asan) dir="$root/build/asan"; flags=(-DCMAKE_BUILD_TYPE=Debug -DMERGETIDE_SANITIZE=ON -DMERGETIDE_BENCH=OFF) ;;
  fuzz) dir="$root/build/fuzz"
        flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_C_COMPILER=clang-14 -DMERGETIDE_FUZZ=ON
               -DMERGETIDE_TESTS=OFF -DMERGETIDE_BENCH=OFF) ;;
  package) dir="$root/build/package"
           flags=(-DCMAKE_BUILD_TYPE=Release -DMERGETIDE_SANITIZE=OFF -DMERGETIDE_TESTS=OFF -DMERGETIDE_BENCH=OFF) ;;
  *) echo "build: unknown build '$kind' (release, asan, fuzz or package)" >&2; exit 2 ;;
esac
# ccache keys on the files' contents, not on where this clone is: paths under the clone are
# hashed relative to it and the working folder is left out, so a fresh clone of the same code
# finds what another clone (or CI's earlier run) compiled.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
if [[ ! -f "$dir/build.ninja" ]]; then
  cmake -S "$root" -B "$dir" -G Ninja "${flags[@]}"
fi
jobs=$(nproc 2>/dev/null || echo 2)
cmake --build "$dir" -j "$jobs" "$@"
