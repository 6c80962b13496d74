/*
 * Checks EaseValue against hand-worked points on the curves, then checks the ends of the whole
 * Ease range. The first test allows a tiny rounding error; the second demands exactly 0 and 1, so
 * a tween that finishes can land on its target without drift.
 */
#include "tween/Ease.h"

#include <gtest/gtest.h>

#include <string>

namespace mt {
namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

TEST(Ease, CurvesGiveTheirKnownValues) {
  // The values follow from the curve formulas: InOutQuart at 0.25 is 8 * 0.25^4 = 0.03125, and its
  // mirror at 0.75 is 1 - 0.03125 = 0.96875. The back and elastic rows leave the 0 to 1 range on
  // purpose, so results in mid-curve must not be clamped.
  const EaseCase cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InOutQuart, 0.5f, 0.5f},
      {Ease::InOutQuart, 0.75f, 0.96875f},
      {Ease::InSine, 0.5f, 0.29289322f},
      {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InOutExpo, 0.75f, 0.984375f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.5f, 0.765625f},
  };
  for (const EaseCase& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutsideTheRange) {
  // The loop casts plain integers, so it relies on the enumerators running from 0 without gaps and
  // on InOutBounce being the last; a curve added after it would not be reached.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    Ease ease = static_cast<Ease>(e);
    SCOPED_TRACE("ease " + std::to_string(e));
    EXPECT_EQ(EaseValue(ease, 0), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 2), 1.0f);
  }
}

}  // namespace
}  // namespace mt
