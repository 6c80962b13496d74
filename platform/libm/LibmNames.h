/* The names under which the game's own copy of musl's math routines is compiled, so that it
   never clashes with the system's C library (glibc on the desktop, emscripten's libc in the
   browser) and every call that must give the same bits in both builds reaches this copy.
   Plain C preprocessor text: read by the musl sources (C) and by the engine (C++). */
#ifndef MERGETIDE_LIBM_NAMES_H
#define MERGETIDE_LIBM_NAMES_H

/* The routines the simulation calls. */
#define sinf mergetide_libm_sinf
#define cosf mergetide_libm_cosf
#define atan2f mergetide_libm_atan2f
#define atanf mergetide_libm_atanf
#define acosf mergetide_libm_acosf
#define asinf mergetide_libm_asinf
#define expf mergetide_libm_expf
#define exp2f mergetide_libm_exp2f
#define logf mergetide_libm_logf
#define log2f mergetide_libm_log2f
#define powf mergetide_libm_powf
#define sin mergetide_libm_sin
#define cos mergetide_libm_cos

/* What they lean on: argument reduction, kernels, tables and the overflow helpers. */
#define scalbn mergetide_libm_scalbn
#define floor mergetide_libm_floor
#define __sindf mergetide_libm___sindf
#define __cosdf mergetide_libm___cosdf
#define __rem_pio2f mergetide_libm___rem_pio2f
#define __rem_pio2_large mergetide_libm___rem_pio2_large
#define __rem_pio2 mergetide_libm___rem_pio2
#define __sin mergetide_libm___sin
#define __cos mergetide_libm___cos
#define __exp2f_data mergetide_libm___exp2f_data
#define __logf_data mergetide_libm___logf_data
#define __log2f_data mergetide_libm___log2f_data
#define __powf_log2_data mergetide_libm___powf_log2_data
#define __math_oflowf mergetide_libm___math_oflowf
#define __math_uflowf mergetide_libm___math_uflowf
#define __math_xflowf mergetide_libm___math_xflowf
#define __math_divzerof mergetide_libm___math_divzerof
#define __math_invalidf mergetide_libm___math_invalidf

#endif
