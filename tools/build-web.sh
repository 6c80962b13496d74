#!/usr/bin/env bash
# Builds the browser game: sets up what is missing (Debian's emscripten, the acorn module
# its optimizer needs, the Debian source packages of the libraries the game links), builds
# those libraries once into build/web/deps/ (again only when their versions change), then
# the game to WebAssembly, and writes the site into build/web/site/.
#   bash tools/build-web.sh            # set up, build, write the site
#   bash tools/build-web.sh --check    # exit 0 when the web build can be made here, else 1
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web="$root/build/web"
deps="$web/deps"
jobs=$(nproc 2>/dev/null || echo 2)

sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)

# The libraries, by Debian source package and the version the desktop links.
sources=(
  "libsdl2 2.26.5+dfsg-1"
  "libsdl2-ttf 2.20.1+dfsg-2"
  "freetype 2.12.1+dfsg-5+deb12u4"
  "zlib 1:1.2.13.dfsg-1"
  "box2d 2.4.1-3"
)

installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true) == "install ok installed" ]]; }

setup_tools() {
  local missing=()
  for package in emscripten dpkg-dev brotli fonttools fonts-noto-cjk nlohmann-json3-dev; do
    installed "$package" || missing+=("$package")
  done
  # Node and npm: Debian's, unless some other node is installed already.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list 2>/dev/null; then
    echo "build-web: adding Debian's source packages to apt"
    "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/mergetide-sources.sources >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    "${sudo_cmd[@]}" apt-get update -q
  fi
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "build-web: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
  # Emscripten's JavaScript optimizer needs acorn, which Debian does not package for it.
  if [[ ! -d "$web/node/node_modules/acorn" ]]; then
    echo "build-web: installing acorn from npm"
    mkdir -p "$web/node"
    (cd "$web/node" && npm install --no-save --no-audit --no-fund --silent acorn@8 >/dev/null)
  fi
}

# Unpacks a Debian source package (with Debian's patches) into $deps/src/, once.
unpack() {
  local package=$1 version=$2 dir="$deps/src/$1"
  if [[ -f "$dir/.unpacked-$version" ]]; then return; fi
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && apt-get source -q "$package=${version#*:}" >/dev/null 2>&1 ||
    apt-get source -q "$package=$version" >/dev/null)
  touch "$dir/.unpacked-$version"
}

source_dir() { find "$deps/src/$1" -mindepth 1 -maxdepth 1 -type d | head -1; }

# Configures, builds and installs one library into $deps/prefix with emcmake.
cmake_library() {
  local name=$1 src=$2; shift 2
  if [[ -f "$deps/build/$name.done" ]]; then return; fi
  echo "build-web: building $name"
  rm -rf "$deps/build/$name"
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  emcmake cmake -S "$src" -B "$deps/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DCMAKE_PREFIX_PATH="$deps/prefix" \
    -DCMAKE_FIND_ROOT_PATH="$deps/prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-ffp-contract=off" -DCMAKE_CXX_FLAGS="-ffp-contract=off" "$@" >"$deps/build/$name.log" 2>&1 ||
    { tail -30 "$deps/build/$name.log"; exit 1; }
  cmake --build "$deps/build/$name" -j "$jobs" >>"$deps/build/$name.log" 2>&1 || { tail -30 "$deps/build/$name.log"; exit 1; }
  cmake --install "$deps/build/$name" >>"$deps/build/$name.log" 2>&1 || { tail -30 "$deps/build/$name.log"; exit 1; }
  touch "$deps/build/$name.done"
}

# zlib's own CMake file wants Windows files that Debian's source leaves out: its sources are
# compiled here directly.
zlib_library() {
  local src=$1 out="$deps/build/zlib" file
  if [[ -f "$deps/build/zlib.done" ]]; then return; fi
  echo "build-web: building zlib"
  mkdir -p "$out" "$deps/prefix/lib" "$deps/prefix/include"
  # As zlib's configure makes it: unistd.h and stdarg.h are there.
  [[ -f "$src/zconf.h" ]] || sed -e 's/#ifdef HAVE_UNISTD_H.*/#if 1/' -e 's/#ifdef HAVE_STDARG_H.*/#if 1/' \
    "$src/zconf.h.in" >"$deps/prefix/include/zconf.h"
  for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
              uncompr zutil; do
    emcc -O2 -ffp-contract=off -I"$deps/prefix/include" -c "$src/$file.c" -o "$out/$file.o" || exit 1
  done
  emar rcs "$deps/prefix/lib/libz.a" "$out"/*.o
  cp "$src/zlib.h" "$deps/prefix/include/"
  [[ ! -f "$src/zconf.h" ]] || cp "$src/zconf.h" "$deps/prefix/include/"
  touch "$deps/build/zlib.done"
}

build_libraries() {
  local stamp="$deps/prefix/.versions" want
  want=$(printf '%s\n' "${sources[@]}"; emcc --version | head -1)
  if [[ -f "$stamp" && "$(cat "$stamp")" == "$want" ]]; then return; fi
  # Other versions: everything again. A build cut short goes on from the library it was at.
  if [[ -f "$stamp" ]]; then rm -rf "$deps/prefix" "$deps/build"; fi
  mkdir -p "$deps/prefix" "$deps/build"
  local entry
  for entry in "${sources[@]}"; do unpack $entry; done
  zlib_library "$(source_dir zlib)"
  cmake_library freetype "$(source_dir freetype)" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  cmake_library sdl2 "$(source_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF \
    -DSDL_THREADS=OFF
  cmake_library sdl2-ttf "$(source_dir libsdl2-ttf)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF
  cmake_library box2d "$(source_dir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  echo "$want" >"$stamp"
}

if [[ "${1:-}" == "--check" ]]; then
  command -v emcc >/dev/null && [[ -d "$web/node/node_modules/acorn" ]] && exit 0
  exit 1
fi

setup_tools
export NODE_PATH="$web/node/node_modules${NODE_PATH:+:$NODE_PATH}"
build_libraries
if [[ "${1:-}" == "--libraries" ]]; then exit 0; fi

# The game itself.
echo "build-web: building the game"
mkdir -p "$deps/prefix/include" && cp -r /usr/include/nlohmann "$deps/prefix/include/"
emcmake cmake -S "$root" -B "$web/game" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMERGETIDE_WEB=ON -DMERGETIDE_HARDEN=OFF \
  -DMERGETIDE_TESTS=OFF -DMERGETIDE_BENCH=OFF -DMERGETIDE_WEB_DEPS="$deps/prefix" \
  -DCMAKE_PREFIX_PATH="$deps/prefix" -DCMAKE_FIND_ROOT_PATH="$deps/prefix" >"$web/game.log" 2>&1 ||
  { tail -40 "$web/game.log"; exit 1; }
cmake --build "$web/game" -j "$jobs" --target mergetide-web || exit 1
# The icons the game's art paints in a desktop build, where one was made.
icons=()
for folder in "$root"/build/*/icons; do
  [[ -f "$folder/256x256/mergetide.png" ]] && icons=(--icons "$folder") && break
done
/usr/bin/python3 "$root/tools/web-site.py" --build "$web/game" --source "$root" --out "$web/site" "${icons[@]}"
echo "build-web: the site is in build/web/site/ (serve it: bash tools/play.sh --web)"
