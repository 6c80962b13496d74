/*
 * Computes the eased value for raw progress with one closed formula per curve. EaseValue settles
 * NaN and both ends first, so the formulas see only t strictly between 0 and 1. The three bounce
 * curves share OutBounce, as it is, mirrored, or squeezed into halves.
 */
#include "tween/Ease.h"

#include <cmath>
#include <numbers>

#include "core/Mathf.h"

namespace mt {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;            // overshoot of the Back curves (about 10 %)
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kElastic = 2 * kPi / 3;      // period 0.3
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// Four parabolas of the same steepness. As n equals d * d, the first reaches 1 at t = 1 / d; the
// later ones dip to 0.75, 0.9375 and 0.984375 and come back to 1, so the pieces meet without a
// jump.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

}  // namespace

float EaseValue(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also catches NaN
  // The formulas alone would miss the ends: InExpo gives 2^-10, about 0.001, at 0, and OutExpo
  // about 0.999 at 1.
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // Both halves give 0.5 at the switch; t = 0.75 gives 1 - 0.5 * 0.5 / 2 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - Mathf::Pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - Mathf::Pow(1 - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - Mathf::Pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - Mathf::Pow(1 - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - Mathf::Pow(-2 * t + 2, 4.0f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - Mathf::Pow(1 - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - Mathf::Pow(-2 * t + 2, 5.0f) / 2;
    case Ease::InSine: return 1 - Mathf::Cos(t * kPi / 2);
    case Ease::OutSine: return Mathf::Sin(t * kPi / 2);
    case Ease::InOutSine: return -(Mathf::Cos(kPi * t) - 1) / 2;
    case Ease::InExpo: return Mathf::Pow(2.0f, 10 * t - 10);
    case Ease::OutExpo: return 1 - Mathf::Pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? Mathf::Pow(2.0f, 20 * t - 10) / 2 : (2 - Mathf::Pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - Mathf::Pow(-2 * t + 2, 2.0f)) + 1) / 2;
    // Dips below 0 first: t = 0.5 gives about 0.338 - 0.425 = -0.088.
    case Ease::InBack: return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: return 1 + (kBack + 1) * Mathf::Pow(t - 1, 3.0f) + kBack * Mathf::Pow(t - 1, 2.0f);
    case Ease::InOutBack:
      return t < 0.5f ? (Mathf::Pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                      : (Mathf::Pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
    case Ease::InElastic: return -Mathf::Pow(2.0f, 10 * t - 10) * Mathf::Sin((t * 10 - 10.75f) * kElastic);
    case Ease::OutElastic: return Mathf::Pow(2.0f, -10 * t) * Mathf::Sin((t * 10 - 0.75f) * kElastic) + 1;
    case Ease::InOutElastic:
      return t < 0.5f ? -(Mathf::Pow(2.0f, 20 * t - 10) * Mathf::Sin((20 * t - 11.125f) * kElasticInOut)) / 2
                      : (Mathf::Pow(2.0f, -20 * t + 10) * Mathf::Sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half is a whole bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2 = (1 -
    // 0.765625) / 2, about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  return t;
}

}  // namespace mt
