#!/usr/bin/env bash
# Records the autoplay games of a 600 s headless session (Release build) and plays every
# replay back headless: each must give the recorded game's trace, byte for byte, from
# game_started to end_panel_shown. Prints one line a game (size, game seconds, playback
# speed in game seconds per CPU second) and fails on the first difference.
#   tools/replay-check.sh [SEED] [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seed=${1:-5}
seconds=${2:-600}
bash "$root/tools/build.sh" release >/dev/null
game="$root/build/release/mergetide"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$game" --headless --autoplay --seed "$seed" --seconds "$seconds" --data-dir "$work/data" --trace "$work/recorded.jsonl"
# The lines of game N (from 0) of a trace, from game_started to end_panel_shown.
game_lines() { awk -v n="$2" '/"event":"game_started"/{g++} g==n+1{print} g==n+1 && /"event":"end_panel_shown"/{exit}' "$1"; }
status=0
n=0
for replay in "$work"/data/replays/[0-9][0-9][0-9][0-9].mtreplay; do
  [[ -e "$replay" ]] || { echo "replay-check: no game ended within $seconds s" >&2; exit 1; }
  /usr/bin/time -f "%U %S" -o "$work/time" "$game" --headless --replay "$replay" --trace "$work/played.jsonl" || status=1
  cpu=$(awk '{print $1+$2}' "$work/time")
  played=$(grep -o '"time":[0-9.]*,"event":"end_panel_shown"' "$work/played.jsonl" | head -1 | sed 's/"time":\([0-9.]*\),.*/\1/')
  began=$(grep -o '"time":[0-9.]*,"event":"game_started"' "$work/played.jsonl" | head -1 | sed 's/"time":\([0-9.]*\),.*/\1/')
  if diff <(game_lines "$work/recorded.jsonl" "$n") <(game_lines "$work/played.jsonl" 0) >/dev/null; then same=identical; else same=DIFFERENT; status=1; fi
  awk -v f="$(basename "$replay")" -v b="$(stat -c %s "$replay")" -v s="$played" -v g="$began" -v c="$cpu" -v t="$same" \
    'BEGIN { d = s - g; printf "{\"replay\":\"%s\",\"bytes\":%d,\"game_s\":%.1f,\"bytes_per_min\":%.0f,\"cpu_s\":%.2f,\"game_s_per_cpu_s\":%.0f,\"trace\":\"%s\"}\n", f, b, d, b / (d / 60), c, (c > 0 ? d / c : 0), t }'
  n=$((n + 1))
done
exit $status
