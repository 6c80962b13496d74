#!/usr/bin/env bash
# Builds the Debian package of a build folder, installs it into a throwaway root (dpkg
# --root: its own package database, nothing of this machine touched), starts the game from
# its desktop entry there, headless, from the root folder, and uninstalls it again, which
# must leave nothing behind.
#   tools/package-test.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: tools/package-test.sh BUILD_DIR}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/mergetide-package-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package: $*" >&2; exit 1; }

# 1. The package and what it holds.
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/mergetide_*.deb 2>/dev/null | head -1)
[[ -f "$deb" ]] || fail "cpack made no .deb"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/mergetide ./usr/share/mergetide/localization.json ./usr/share/applications/org.mergetide.Mergetide.desktop \
            ./usr/share/metainfo/org.mergetide.Mergetide.metainfo.xml ./usr/share/icons/hicolor/16x16/apps/mergetide.png \
            ./usr/share/icons/hicolor/48x48/apps/mergetide.png ./usr/share/icons/hicolor/256x256/apps/mergetide.png; do
  grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
dpkg-deb -f "$deb" Depends | grep -q fonts-noto-cjk || fail "the package does not depend on its font"

# 2. Installed into a throwaway root.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "dpkg could not install the package"; }
desktop="$root/usr/share/applications/org.mergetide.Mergetide.desktop"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop" || fail "the desktop entry is not valid"; fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/org.mergetide.Mergetide.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "the AppStream metadata is not valid"; }
fi

# 3. Started as the desktop menu starts it: its Exec line, from /, the installed bin/ on PATH.
exec_line=$(sed -n 's/^Exec=//p' "$desktop" | head -1)
[[ -n "$exec_line" ]] || fail "the desktop entry has no Exec line"
(cd / && PATH="$root/usr/bin:$PATH" ALSOFT_DRIVERS=null $exec_line --headless --frames 30 \
   --data-dir "$work/data" --trace "$work/trace.jsonl" >"$work/run.log" 2>&1) ||
  { cat "$work/run.log"; fail "the installed game did not run"; }
if grep -qE "shows its key|no text for the key|cannot find" "$work/run.log"; then
  cat "$work/run.log"; fail "the installed game shows text keys instead of words"
fi
grep -q '"event":"run_ended"' "$work/trace.jsonl" || fail "the installed game's run did not end as asked"

# 4. Uninstalled: nothing of it stays.
dpkg --root="$root" --force-not-root -r mergetide >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "dpkg could not remove the package"; }
left=$(cd "$root" && find . -path ./var -prune -o -mindepth 1 -print)
[[ -z "$left" ]] || fail "uninstalling left behind: $left"
echo "package: $(basename "$deb") ($(du -k "$deb" | cut -f1) kB) installs, runs from its desktop entry and uninstalls cleanly"
