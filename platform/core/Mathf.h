#pragma once

#include "libm/Libm.h"

namespace mt {

/// The math functions of the game, the same bits in every build: each one is the game's own
/// compiled copy of musl's routine (libm/Libm.h), never the system library's, whose last bits
/// differ between the desktop's C library and the browser's. Angles are in radians. Square
/// roots, absolute values, floor, round and fmod are exact in IEEE arithmetic and stay std's.
struct Mathf {
  /// Sine.
  static float Sin(float x) { return mergetide_libm_sinf(x); }
  /// Cosine.
  static float Cos(float x) { return mergetide_libm_cosf(x); }
  /// The angle of the point (x, y) from the positive x axis, in [-pi, pi].
  static float Atan2(float y, float x) { return mergetide_libm_atan2f(y, x); }
  /// Arctangent, in [-pi/2, pi/2].
  static float Atan(float x) { return mergetide_libm_atanf(x); }
  /// Arccosine, in [0, pi]; NaN outside [-1, 1].
  static float Acos(float x) { return mergetide_libm_acosf(x); }
  /// Arcsine, in [-pi/2, pi/2]; NaN outside [-1, 1].
  static float Asin(float x) { return mergetide_libm_asinf(x); }
  /// e to the power x.
  static float Exp(float x) { return mergetide_libm_expf(x); }
  /// 2 to the power x.
  static float Exp2(float x) { return mergetide_libm_exp2f(x); }
  /// Natural logarithm.
  static float Log(float x) { return mergetide_libm_logf(x); }
  /// Base-2 logarithm.
  static float Log2(float x) { return mergetide_libm_log2f(x); }
  /// x to the power y.
  static float Pow(float x, float y) { return mergetide_libm_powf(x, y); }
  /// Sine of a double.
  static double Sin(double x) { return mergetide_libm_sin(x); }
  /// Cosine of a double.
  static double Cos(double x) { return mergetide_libm_cos(x); }
};

}  // namespace mt
