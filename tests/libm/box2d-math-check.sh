#!/usr/bin/env bash
# Box2D's compiled code calls the game's own math routines and none of the C library's:
#   box2d-math-check.sh LIBRARY     LIBRARY is the build's Box2D archive
set -u
library=${1:?usage: box2d-math-check.sh LIBRARY}
undefined=$(nm -u "$library" | awk '{print $NF}' | sort -u) || exit 2
status=0
if hits=$(grep -xE '(sinf|cosf|tanf|atan2f|atanf|acosf|asinf|expf|exp2f|logf|log2f|powf|sin|cos|atan2|exp|pow|log)(@.*)?' <<<"$undefined"); then
  echo "Box2D calls the C library's math: $hits"; status=1
fi
for routine in sinf cosf atan2f; do
  if ! grep -qx "mergetide_libm_$routine" <<<"$undefined"; then
    echo "Box2D does not call the game's $routine (mergetide_libm_$routine)"; status=1
  fi
done
[[ $status -eq 0 ]] && echo "box2d-math-check: Box2D's math calls reach the game's routines"
exit $status
