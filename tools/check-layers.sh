#!/usr/bin/env bash
# Checks the layering of the code: the engine never includes game code, and the
# third-party libraries (SDL, Box2D, OpenAL, libcurl) are used only inside platform/.
#   tools/check-layers.sh [ROOT] [BUILD]   BUILD: also look at the linked server program there
set -u
root=${1:-.}
build=${2:-}
if [[ -n "$build" ]]; then build=$(cd "$build" && pwd) || exit 2; fi
cd "$root" || exit 2
status=0

game_dirs='play|shell|ui|sound|localization|debug|scenes|app'
if hits=$(grep -rnE "#include +\"($game_dirs)/" platform 2>/dev/null); [[ -n "$hits" ]]; then
  echo "the engine includes game code:"; echo "$hits"; status=1
fi

libs='SDL2?/|SDL[_a-z]*\.h|box2d/|AL/|curl/'
dirs=(play shell ui sound localization debug scenes app)
existing=()
for d in "${dirs[@]}"; do [[ -d $d ]] && existing+=("$d"); done
if [[ ${#existing[@]} -gt 0 ]]; then
  if hits=$(grep -rnE "#include +[<\"]($libs)" "${existing[@]}" 2>/dev/null); [[ -n "$hits" ]]; then
    echo "a third-party platform library is used outside platform/:"; echo "$hits"; status=1
  fi
fi

# The server is a program of its own: it includes no game or engine header but the one door
# of its replay checks (app/replay/ReplayVerifier.h, plain C++ types only, from main.cpp), and
# neither the game nor the engine includes one of its.
door='app/replay/ReplayVerifier.h'
if [[ -d server ]]; then
  if hits=$(grep -rnE "#include +\"($game_dirs|platform)/" server 2>/dev/null |
            grep -vE "^server/main\.cpp:[0-9]+:#include +\"$door\""); [[ -n "$hits" ]]; then
    echo "the server includes game code:"; echo "$hits"; status=1
  fi
  for header in app/replay/ReplayVerifier.h app/replay/ReplayVerdict.h; do
    [[ -f $header ]] || continue
    if hits=$(grep -nE '#include +"' "$header" | grep -v '"app/replay/ReplayVerdict.h"'); [[ -n "$hits" ]]; then
      echo "the server's door to the game shows more than plain C++ ($header):"; echo "$hits"; status=1
    fi
  done
  if hits=$(grep -rnE "#include +\"server/" platform "${existing[@]}" 2>/dev/null); [[ -n "$hits" ]]; then
    echo "the game includes server code:"; echo "$hits"; status=1
  fi
fi

# The headless playback the server links (mergetide_replay: app/replay/ but the window's
# watching, and the scene list) uses no window and no sound device.
headless=$(ls app/replay/*.cpp app/GameScenes.cpp 2>/dev/null | grep -vE '/(ReplayRun|ReplayWindow|ReplayOverlay)\.cpp$')
if [[ -n "$headless" ]]; then
  if hits=$(grep -nE '#include +"(window/|audio/OpenAl)' $headless); [[ -n "$hits" ]]; then
    echo "the headless playback includes window or sound device code:"; echo "$hits"; status=1
  fi
fi

# With a build folder: the server program as linked holds no window or OpenAL code and needs
# no OpenAL library. (It may need SDL2 itself: SDL2_ttf and SDL2_image, the engine's fonts and
# PNG writer, stand on it; a linker that keeps every library named records it even unused.)
if [[ -n "$build" ]]; then
  program="$build/mergetide-server"
  if [[ ! -x $program ]]; then
    echo "no server program at $program"; status=1
  else
    if hits=$(nm -C "$program" | grep -E 'mt::(Window|WindowInput|SdlRenderTarget|OpenAlAudioBackend)\b|\b(SDL_CreateWindow|SDL_CreateRenderer|alcOpenDevice|alGenSources)\b'); [[ -n "$hits" ]]; then
      echo "the server program holds window or sound device code:"; echo "$hits" | head -20; status=1
    fi
    if hits=$(readelf -d "$program" | grep NEEDED | grep -i 'openal'); [[ -n "$hits" ]]; then
      echo "the server program needs the sound device's library:"; echo "$hits"; status=1
    fi
  fi
fi

[[ $status -eq 0 ]] && echo "layers ok"
exit $status
