/* Read before each of musl's math sources (a forced include). The system's <math.h> comes
   first under its own names; the names musl defines are then renamed (LibmNames.h), and
   musl's internal "hidden" visibility is given, which its own <features.h> would define. */
#ifndef MERGETIDE_MUSL_PRELUDE_H
#define MERGETIDE_MUSL_PRELUDE_H

#include <math.h>
#include <stdint.h>
#include <float.h>

#define hidden __attribute__((__visibility__("hidden")))

#include "LibmNames.h"

/* The renamed routines, declared, since the system's <math.h> declared them under the old
   names only: a call from one of musl's files to another must not be an undeclared one. */
float sinf(float);
float cosf(float);
float atan2f(float, float);
float atanf(float);
float acosf(float);
float asinf(float);
float expf(float);
float exp2f(float);
float logf(float);
float log2f(float);
float powf(float, float);
double sin(double);
double cos(double);
double scalbn(double, int);
double floor(double);

/* musl's internal header declares more helpers than the game compiles; some of their names
   are taken by the system's <math.h> with other types, so they are renamed as well. */
#define __tan mergetide_libm___tan
#define __tandf mergetide_libm___tandf
#define __expo2 mergetide_libm___expo2
#define __expo2f mergetide_libm___expo2f
#define __rem_pio2l mergetide_libm___rem_pio2l
#define __sinl mergetide_libm___sinl
#define __cosl mergetide_libm___cosl
#define __tanl mergetide_libm___tanl
#define __polevll mergetide_libm___polevll
#define __p1evll mergetide_libm___p1evll
#define __signgam mergetide_libm___signgam
#define __lgamma_r mergetide_libm___lgamma_r
#define __lgammaf_r mergetide_libm___lgammaf_r
#define __math_xflow mergetide_libm___math_xflow
#define __math_uflow mergetide_libm___math_uflow
#define __math_oflow mergetide_libm___math_oflow
#define __math_divzero mergetide_libm___math_divzero
#define __math_invalid mergetide_libm___math_invalid
#define __math_invalidl mergetide_libm___math_invalidl

#endif
