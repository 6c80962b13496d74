#!/usr/bin/env bash
# Builds what the packages hold (Release, in build/package) and its two Debian packages:
# build/package/mergetide_<version>_<arch>.deb and mergetide-server_<version>_<arch>.deb.
# Install them with: apt-get install ./build/package/mergetide*.deb
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/setup.sh" play
bash "$root/tools/build.sh" package
cd "$root/build/package"
cpack -G DEB
ls -1 "$root"/build/package/mergetide*.deb
