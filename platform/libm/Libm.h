#pragma once

// The game's own copy of musl's math routines (compiled from Debian's musl source by
// cmake/SharedMath.cmake). Built with IEEE basic operations only and without contraction,
// they give the same bits on every target. The engine reaches them through mt::Mathf.
extern "C" {
float mergetide_libm_sinf(float x);
float mergetide_libm_cosf(float x);
float mergetide_libm_atan2f(float y, float x);
float mergetide_libm_atanf(float x);
float mergetide_libm_acosf(float x);
float mergetide_libm_asinf(float x);
float mergetide_libm_expf(float x);
float mergetide_libm_exp2f(float x);
float mergetide_libm_logf(float x);
float mergetide_libm_log2f(float x);
float mergetide_libm_powf(float x, float y);
double mergetide_libm_sin(double x);
double mergetide_libm_cos(double x);
}
