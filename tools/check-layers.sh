#!/usr/bin/env bash
# Checks the layering of the code: the engine never includes game code, and the
# third-party libraries (SDL, Box2D, OpenAL, libcurl) are used only inside platform/.
set -u
root=${1:-.}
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

# The server is a program of its own: it includes no game or engine header, and neither
# the game nor the engine includes one of its.
if [[ -d server ]]; then
  if hits=$(grep -rnE "#include +\"($game_dirs|platform)/" server 2>/dev/null); [[ -n "$hits" ]]; then
    echo "the server includes game code:"; echo "$hits"; status=1
  fi
  if hits=$(grep -rnE "#include +\"server/" platform "${existing[@]}" 2>/dev/null); [[ -n "$hits" ]]; then
    echo "the game includes server code:"; echo "$hits"; status=1
  fi
fi

[[ $status -eq 0 ]] && echo "layers ok"
exit $status
