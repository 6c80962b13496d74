#!/bin/sh
# Takes the store's screenshots with the game itself, offline:
#   take-screenshots.sh GAME OUT_DIR   ->  OUT_DIR/title.png, OUT_DIR/play.png
# The game's warnings about the missing server go to OUT_DIR/log, shown only when a run fails.
set -eu
game=$1
out=$2
mkdir -p "$out"
shot() {
  rm -rf "$out/data"
  ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null "$game" --headless --seed 3 --size 720x1280 --language US \
    --own-server off --data-dir "$out/data" "$@" >>"$out/log" 2>&1 || { cat "$out/log"; exit 1; }
}
: >"$out/log"
shot --screenshot "$out/title.png" --at 5
shot --scene Main --autoplay --screenshot "$out/play.png" --at 90
rm -rf "$out/data"
