#!/usr/bin/env bash
# The Debian packages of a Release build folder, checked as a user would meet them:
#   1. cpack -G DEB packs the finished build (it never builds: the build is left as it is) into
#      two packages, mergetide and mergetide-server, with what each must hold;
#   2. lintian finds no error and no warning in them; the desktop entry, the AppStream
#      metadata (--pedantic) and the service unit (systemd-analyze verify) are valid;
#   3. installed into a throwaway root (dpkg --root: its own package database, nothing of
#      this machine touched), the game is started from its desktop entry's Exec line as a
#      user other than root, from /, with no server running: a headless autoplay game that
#      starts the installed server itself, reaches game_started and a verified score, and
#      leaves no process behind;
#   4. uninstalled, the packages leave nothing behind.
#   tools/package-test.sh [BUILD_DIR]   (default build/package, built with tools/build.sh package
#                                        when it is not there yet)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -eq 0 ]]; then
  [[ -f "$here/build/package/mergetide" ]] || bash "$here/tools/build.sh" package >/dev/null
  set -- "$here/build/package"
fi
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/mergetide-package-XXXXXX")
chmod 755 "$work"
server_lock="$work/home/.local/share/mergetide/server/server.lock"
# The process id of the game's own server while it runs (from its lock file), else nothing.
running_server() {
  local pid
  pid=$(cat "$server_lock" 2>/dev/null || true)
  [[ -n "$pid" ]] && grep -qF -- "$work/" "/proc/$pid/cmdline" 2>/dev/null && echo "$pid"
  return 0
}
cleanup() {
  local pid
  pid=$(running_server)
  [[ -z "$pid" ]] || kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package: $*" >&2; exit 1; }

grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" || fail "$build is not a Release build"
for program in mergetide mergetide-server; do
  [[ -x "$build/$program" ]] || fail "$build has no $program: build it first (tools/build.sh package)"
done

# 1. The packages and what they hold.
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
game_deb=$(ls "$work"/out/mergetide_*.deb 2>/dev/null | head -1)
server_deb=$(ls "$work"/out/mergetide-server_*.deb 2>/dev/null | head -1)
[[ -f "$game_deb" && -f "$server_deb" ]] || { ls "$work/out"; fail "cpack did not make both packages"; }
holds() {
  local deb=$1; shift
  local contents
  contents=$(dpkg-deb -c "$deb")
  for path in "$@"; do
    grep -q " $path\$" <<<"$contents" || fail "$(basename "$deb") lacks $path"
  done
}
holds "$game_deb" ./usr/games/mergetide ./usr/share/applications/org.mergetide.Mergetide.desktop \
  ./usr/share/metainfo/org.mergetide.Mergetide.metainfo.xml ./usr/share/icons/hicolor/16x16/apps/mergetide.png \
  ./usr/share/icons/hicolor/256x256/apps/mergetide.png ./usr/share/man/man6/mergetide.6.gz \
  ./usr/share/mergetide/screenshots/title.png ./usr/share/mergetide/screenshots/play.png \
  ./usr/share/doc/mergetide/copyright ./usr/share/doc/mergetide/changelog.gz
holds "$server_deb" ./usr/sbin/mergetide-server ./usr/share/mergetide/localization.json \
  ./usr/share/man/man8/mergetide-server.8.gz ./lib/systemd/system/mergetide-server.service \
  ./etc/mergetide/server.conf ./usr/share/doc/mergetide-server/copyright
dpkg-deb -f "$game_deb" Depends | grep -q fonts-noto-cjk || fail "the game does not depend on its font"
dpkg-deb -f "$game_deb" Depends | grep -q "mergetide-server (= " || fail "the game does not depend on its server"

# 2. Debian's own checks, and those of the desktop entry, the metadata and the unit.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$game_deb" "$server_deb" >"$work/lintian.log" 2>&1 ||
    { cat "$work/lintian.log"; fail "lintian found errors or warnings"; }
else
  fail "lintian is not installed (tools/setup.sh installs it)"
fi

root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root --force-script-chrootless -i "$server_deb" "$game_deb" \
  >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "dpkg could not install the packages"; }
chmod -R a+rX "$root"
desktop="$root/usr/share/applications/org.mergetide.Mergetide.desktop"
desktop-file-validate "$desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.mergetide.Mergetide.metainfo.xml" \
  >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "the AppStream metadata is not valid"; }
# (Checked against this machine's systemd units, with its program where the throwaway root has it.)
mkdir -p "$work/unit"
sed "s#/usr/sbin/mergetide-server#$root/usr/sbin/mergetide-server#" "$root/lib/systemd/system/mergetide-server.service" \
  >"$work/unit/mergetide-server.service"
systemd-analyze verify --man=no "$work/unit/mergetide-server.service" >"$work/unit.log" 2>&1 && [[ ! -s "$work/unit.log" ]] ||
  { cat "$work/unit.log"; fail "the service unit is not valid"; }

# 3. Started as the desktop menu starts it, by a player: not root, from /, the installed games/
#    on PATH, a home of its own, and no server running (as root: in a network namespace of its
#    own, whose loopback nothing else listens on).
home="$work/home"
mkdir -p "$home"
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -1)
[[ -n "$exec_line" ]] || fail "the desktop entry has no Exec line"
run=(env -i PATH="$root/usr/games:/usr/bin:/bin" HOME="$home" ALSOFT_DRIVERS=null)
if [[ $(id -u) -eq 0 ]]; then
  chown nobody "$home"
  run=(unshare --net -- sh -c 'ip link set lo up && exec "$@"' sh "${run[@]}"
       setpriv --reuid=nobody --regid=nogroup --clear-groups --)
fi
(cd / && "${run[@]}" $exec_line --headless --autoplay --seed 5 --seconds 600 --trace "$home/trace.jsonl" \
   >"$work/run.log" 2>&1) || { cat "$work/run.log"; fail "the installed game did not run"; }
grep -q "started its own server, $root/usr/sbin/mergetide-server" "$work/run.log" ||
  { cat "$work/run.log"; fail "the installed game did not start the installed server"; }
if grep -qE "shows its key|no text for the key|cannot find" "$work/run.log"; then
  cat "$work/run.log"; fail "the installed game shows text keys instead of words"
fi
trace="$home/trace.jsonl"
for event in '"event":"version_checked","state":"OK"' '"event":"game_started"' '"event":"replay_verified","ok":true' \
             '"event":"score_submitted","score":[1-9][0-9]*,"ok":true'; do
  grep -q "$event" "$trace" || { tail -20 "$trace"; cat "$home/.local/share/mergetide/server/server.log"; fail "no $event in the trace"; }
done
[[ -f "$server_lock" ]] || fail "the game's own server kept no data under the player's data dir"
pid=$(running_server)
[[ -z "$pid" ]] || { ps -fp "$pid"; fail "the game's own server was left running"; }
grep -q "stopped; every acknowledged write is on disk" "$home/.local/share/mergetide/server/server.log" ||
  fail "the game's own server did not stop cleanly"

# 4. Uninstalled: nothing of it stays.
dpkg --root="$root" --force-not-root --force-script-chrootless --purge mergetide mergetide-server >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "dpkg could not remove the packages"; }
left=$(cd "$root" && find . -path ./var -prune -o -mindepth 1 -print)
[[ -z "$left" ]] || fail "uninstalling left behind: $left"
echo "package: $(basename "$game_deb") ($(du -k "$game_deb" | cut -f1) kB) and $(basename "$server_deb")" \
     "($(du -k "$server_deb" | cut -f1) kB): lintian-clean; as a player, the game started its own server and" \
     "played a verified game; no process left; uninstalled cleanly"
