#!/usr/bin/env bash
# Installs the Debian packages Mergetide needs to build, test and run.
# Safe to run again: it installs only what is missing and says what that is.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  # Box2D and the math routines are compiled from Debian's source packages (below)
  libsdl2-dev libsdl2-ttf-dev fonts-noto-cjk
  libx11-dev   # the window asks the X server whether it renders directly (SDL2 needs it too)
  libpng-dev   # screenshots are written with libpng
  libopenal-dev
  libcurl4-openssl-dev libcpp-httplib-dev libboost-dev
  libsqlite3-dev libssl-dev nlohmann-json3-dev
  libxxhash-dev   # the server's page tags and fingerprints
  # the server at scale: PostgreSQL store, Redis rank index, and their throwaway test instances
  libpqxx-dev libhiredis-dev postgresql redis-server
  libicu-dev   # the server's name rules: Unicode properties and normalization
  xvfb xauth
  strace   # the window test that checks the window start forks nothing
  # replays: zlib for the frames
  zlib1g-dev
  # fuzzing: clang 14 and its runtime (libFuzzer, sanitizers), only a recommendation of clang-14
  clang-14 libclang-rt-14-dev
  # packaging: checks of the desktop entry and the AppStream metadata
  desktop-file-utils appstream
  chromium chromium-driver python3-selenium   # the web pages' browser tests
  # a real pointer in a virtual display, and screenshots of it, for the window tests
  xdotool imagemagick
  # the drawing benchmarks' reference rasterizer
  libpixman-1-dev
  # the server benchmarks' floors: nginx serving the same bytes (started by the benchmark as
  # a plain process on loopback), wrk to load both
  nginx wrk
)

# Debian's source packages the build compiles itself (tools/debian-source.sh keeps them under
# build/sources/): Box2D, so every build compiles the same physics the same way, and musl, whose
# math routines the simulation calls in every build.
sources=(box2d=2.4.1-3 musl=1.2.3-1)

root=$(cd "$(dirname "$0")/.." && pwd)
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
updated=no

# apt-get source needs a deb-src entry for the suites the system installs from.
has_deb_src() {
  grep -qsE '^(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources
}
if ! has_deb_src; then
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  echo "setup: adding Debian's source entries for $codename"
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" \
    "Suites: $codename $codename-updates" "Components: main" \
    "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg" |
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/mergetide-sources.sources >/dev/null
  "${sudo_cmd[@]}" apt-get update -q
  updated=yes
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: every package is already installed"
else
  echo "setup: installing ${missing[*]}"
  [[ $updated == yes ]] || "${sudo_cmd[@]}" apt-get update -q
  updated=yes
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

for source in "${sources[@]}"; do
  name=${source%%=*} version=${source#*=}
  if ! bash "$root/tools/debian-source.sh" "$name" "$version" >/dev/null 2>&1; then
    # The source index may predate the deb-src entry: refresh it once and try again.
    [[ $updated == yes ]] || "${sudo_cmd[@]}" apt-get update -q
    updated=yes
    bash "$root/tools/debian-source.sh" "$name" "$version" >/dev/null
  fi
done
echo "setup: done"
