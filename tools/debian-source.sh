#!/usr/bin/env bash
# Fetches one of Debian's source packages once and prints where it is unpacked:
#   tools/debian-source.sh PACKAGE VERSION     e.g. tools/debian-source.sh box2d 2.4.1-3
# The sources are kept under build/sources/PACKAGE-VERSION/ (never committed); a second call
# only prints the path. apt checks the downloaded files against the archive's signed index;
# it needs a deb-src line for the system's suites, which tools/setup.sh adds.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ $# -ne 2 || -z "$1" || -z "$2" ]]; then
  echo "debian-source: usage: debian-source.sh PACKAGE VERSION" >&2
  exit 2
fi
package=$1 version=$2
if [[ ! "$package" =~ ^[a-z0-9][a-z0-9.+-]*$ || ! "$version" =~ ^[A-Za-z0-9.+~:-]+$ ]]; then
  echo "debian-source: '$package' '$version' is not a Debian package name and version" >&2
  exit 2
fi
cache="$root/build/sources"
dest="$cache/$package-$version"
if [[ -f "$dest/.unpacked" ]]; then
  echo "$dest"
  exit 0
fi

mkdir -p "$cache"
# One fetch at a time per package: builds configured side by side wait for the first.
exec 9>"$cache/.lock-$package"
flock 9
if [[ -f "$dest/.unpacked" ]]; then
  echo "$dest"
  exit 0
fi
work=$(mktemp -d "$cache/.fetch-$package-XXXXXX")
trap 'rm -rf "$work"' EXIT
# apt's download user cannot write into a private folder; as root apt falls back to downloading
# itself and says so, which is harmless.
if ! (cd "$work" && apt-get source --download-only -q "$package=$version" >"$work/apt.log" 2>&1); then
  cat "$work/apt.log" >&2
  echo "debian-source: could not fetch the source of $package $version; is there a deb-src line for" \
       "this system's suites (run tools/setup.sh) and has 'apt-get update' run since?" >&2
  exit 1
fi
dsc=$(ls "$work"/*.dsc)
if ! dpkg-source -x "$dsc" "$work/tree" >"$work/unpack.log" 2>&1; then
  cat "$work/unpack.log" >&2
  echo "debian-source: could not unpack $dsc (dpkg-source comes with build-essential's dpkg-dev)" >&2
  exit 1
fi
touch "$work/tree/.unpacked"
rm -rf "$dest"
mv "$work/tree" "$dest"
echo "$dest"
