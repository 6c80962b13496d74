#!/usr/bin/env bash
# Installs the Debian packages Mergetide needs to build, test and run (as root; for another
# user it prints the one apt-get line to run as root).
# Safe to run again: it installs only what is missing and says what that is.
set -euo pipefail

# What building and playing the game and its server need.
play_packages=(
  build-essential cmake ninja-build pkg-config ccache
  # Box2D and the math routines are compiled from Debian's source packages (below)
  libsdl2-dev libsdl2-ttf-dev fonts-noto-cjk
  libx11-dev   # the window asks the X server whether it renders directly (SDL2 needs it too)
  libpng-dev   # screenshots are written with libpng
  libopenal-dev
  libcurl4-openssl-dev libcpp-httplib-dev libboost-dev
  libsqlite3-dev libssl-dev nlohmann-json3-dev
  libxxhash-dev   # the server's page tags and fingerprints
  # the server at scale: the PostgreSQL store and the Redis rank index (client libraries)
  libpqxx-dev libhiredis-dev
  libicu-dev   # the server's name rules: Unicode properties and normalization
  # replays: zlib for the frames
  zlib1g-dev
)
# What the tests, benchmarks, fuzzing and packaging checks need beyond that.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  # throwaway PostgreSQL and Redis instances for the storage tests
  postgresql redis-server
  xvfb xauth
  strace   # the window test that checks the window start forks nothing
  # fuzzing: clang 14 and its runtime (libFuzzer, sanitizers), only a recommendation of clang-14
  clang-14 libclang-rt-14-dev
  # packaging: checks of the desktop entry, the AppStream metadata, the packages and the service unit
  desktop-file-utils appstream lintian systemd iproute2
  chromium chromium-driver python3-selenium   # the web pages' browser tests
  # a real pointer in a virtual display, and screenshots of it, for the window tests
  xdotool imagemagick
  # the drawing benchmarks' reference rasterizer
  libpixman-1-dev
  # the server benchmarks' floors: nginx serving the same bytes (started by the benchmark as
  # a plain process on loopback), wrk to load both
  nginx wrk
)

# `setup.sh play`: only what playing needs; `setup.sh` (or `setup.sh test`): everything.
case "${1:-test}" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "setup: unknown set '$1' (play or test)" >&2; exit 2 ;;
esac

# Debian's source packages the build compiles itself (tools/debian-source.sh keeps them under
# build/sources/): Box2D, so every build compiles the same physics the same way, and musl, whose
# math routines the simulation calls in every build.
sources=(box2d=2.4.1-3 musl=1.2.3-1)
root=$(cd "$(dirname "$0")/.." && pwd)
export DEBIAN_FRONTEND=noninteractive
updated=no

# apt-get source needs a deb-src entry for the suites the system installs from.
has_deb_src() {
  grep -qsE '^(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources
}
deb_src_entry() {
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  printf '%s\n' "Types: deb-src" "URIs: http://deb.debian.org/debian" "Suites: $codename $codename-updates" \
    "Components: main" "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
}

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ $(id -u) -ne 0 ]] && { [[ ${#missing[@]} -gt 0 ]] || ! has_deb_src; }; then
  # Installing packages is root's work: say what to run instead of asking for a password.
  echo "setup: run these as root, then run this again:" >&2
  if ! has_deb_src; then
    echo "  printf '%s\n' $(deb_src_entry | sed "s/.*/'&'/" | tr '\n' ' ')> /etc/apt/sources.list.d/mergetide-sources.sources" >&2
    echo "  apt-get update" >&2
  fi
  [[ ${#missing[@]} -eq 0 ]] || echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
  exit 1
fi

if ! has_deb_src; then
  echo "setup: adding Debian's source entries"
  deb_src_entry >/etc/apt/sources.list.d/mergetide-sources.sources
  apt-get update -q
  updated=yes
fi

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "setup: every package is already installed"
else
  echo "setup: installing ${missing[*]}"
  [[ $updated == yes ]] || apt-get update -q
  updated=yes
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

for source in "${sources[@]}"; do
  name=${source%%=*} version=${source#*=}
  if ! bash "$root/tools/debian-source.sh" "$name" "$version" >/dev/null 2>&1; then
    # The source index may predate the deb-src entry: refresh it once and try again.
    if [[ $updated == no && $(id -u) -eq 0 ]]; then
      apt-get update -q
      updated=yes
    fi
    bash "$root/tools/debian-source.sh" "$name" "$version" >/dev/null
  fi
done
echo "setup: done"
