#!/usr/bin/env bash
# Builds the Release build and its Debian package (build/release/mergetide_<version>_<arch>.deb).
# Install it with: apt-get install ./build/release/mergetide_*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh"
bash "$root/tools/build.sh" release
cd "$root/build/release"
cpack -G DEB
ls -1 "$root"/build/release/mergetide_*.deb
