#!/usr/bin/env bash
# Builds the libFuzzer harnesses (build/fuzz: clang 14, ASan + UBSan) and runs each for
# SECONDS (default 60) from its seed corpus in fuzz/corpus/<harness>/. New inputs the fuzzer
# finds go to build/fuzz/corpus/<harness>/ (the repo's corpus is only read); a finding is
# written to build/fuzz/findings/ and fails the run.
#   tools/fuzz.sh [SECONDS] [HARNESS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -ge 1 ]] || { echo "fuzz: SECONDS must be a whole number from 1" >&2; exit 2; }
harnesses=("$@")
[[ ${#harnesses[@]} -gt 0 ]] || harnesses=(preference_file text_table command_line version_file replay http_request)

out="$root/build/fuzz"
mkdir -p "$out"
bash "$root/tools/build.sh" fuzz >"$out/build.log" 2>&1 || { tail -40 "$out/build.log"; echo "fuzz: the build failed" >&2; exit 1; }
mkdir -p "$out/findings"
status=0
for harness in "${harnesses[@]}"; do
  binary="$out/fuzz/$harness"
  [[ -x "$binary" ]] || { echo "fuzz: no harness '$harness'" >&2; exit 2; }
  work="$out/corpus/$harness"
  mkdir -p "$work"
  seeds=("$root/fuzz/corpus/$harness")
  [[ "$harness" == text_table ]] && seeds+=("$root/assets")
  log="$out/$harness.log"
  if "$binary" "$work" "${seeds[@]}" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 \
       -rss_limit_mb=2048 -max_len=4096 -dict="$root/fuzz/json.dict" -artifact_prefix="$out/findings/$harness-" >"$log" 2>&1; then
    result="no finding"
  else
    result="FINDING (see $log and $out/findings/)"
    status=1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
  echo "fuzz: $harness: $runs inputs in ${seconds} s, $result"
done
exit $status
