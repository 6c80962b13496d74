#!/usr/bin/env bash
# Checks that a build's math routines give the recorded bits:
#   tools/math-table-check.sh PROGRAM      PROGRAM is a build's mergetide_math_table (a native
#                                          program, or the WebAssembly build's .js, run by node)
# Prints the lines that differ from tests/libm/math-table.txt and exits 1 when any do.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:?usage: math-table-check.sh PROGRAM}
expected="$root/tests/libm/math-table.txt"
actual=$(mktemp)
trap 'rm -f "$actual"' EXIT
case "$program" in
  *.js)
    # emscripten 3.1.6's loader takes node's own fetch (node 18 on) for a browser's and fails.
    node_flags=()
    node --no-experimental-fetch -e 0 2>/dev/null && node_flags=(--no-experimental-fetch)
    node "${node_flags[@]}" "$program" >"$actual" ;;
  *) "$program" >"$actual" ;;
esac
if ! diff -u "$expected" "$actual"; then
  echo "math-table-check: $program computes other bits than the game's recorded ones (above)" >&2
  exit 1
fi
echo "math-table-check: $(wc -l <"$expected") results, every bit as recorded"
