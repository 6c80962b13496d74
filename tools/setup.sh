#!/usr/bin/env bash
# Installs the Debian packages Mergetide needs to build, test and run.
# Safe to run again: it installs only what is missing and says what that is.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libbox2d-dev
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

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: every package is already installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "setup: done"
