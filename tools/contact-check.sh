#!/usr/bin/env bash
# Plays headless sessions with the autoplay bot and watches the pieces in the physics world:
# no pair of touching pieces of one mergeable level, neither merging, may stay in contact
# longer than 0.1 s, and every run must reach a game over.
#   tools/contact-check.sh [SEEDS] [SECONDS]     (default: 5 seeds of 900 s of game time)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seeds=${1:-5}
seconds=${2:-900}
bash "$root/tools/build.sh" release --target mergetide-contact-check >/dev/null
status=0
for ((seed = 1; seed <= seeds; ++seed)); do
  if ! "$root/build/release/mergetide-contact-check" --seed "$seed" --seconds "$seconds"; then status=1; fi
done
if [[ $status -eq 0 ]]; then echo "contact-check: passed"; else echo "contact-check: FAILED" >&2; fi
exit $status
