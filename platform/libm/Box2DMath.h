// Read before every source that includes Box2D, Box2D's own included (a forced include, see
// cmake/Box2DFromSource.cmake): the math calls Box2D makes go to the game's own routines
// (libm/Libm.h), so its rotations come out the same in every build. The system's headers are
// read first, under their own names, so only the calls that follow are redirected.
#ifndef MERGETIDE_BOX2D_MATH_H
#define MERGETIDE_BOX2D_MATH_H

#ifdef __cplusplus
#include <cmath>
#include <math.h>

#include "Libm.h"

#define sinf mergetide_libm_sinf
#define cosf mergetide_libm_cosf
#define atan2f mergetide_libm_atan2f
#define expf mergetide_libm_expf
#endif

#endif
