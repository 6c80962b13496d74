// Box2D is compiled without contraction: a * b + c in its code is a rounded product and a
// rounded sum, as in the browser's build, never one fused multiply-add. The probe beside
// Box2D's sources is compiled with Box2D's flags; two more copies show what the probe can see:
// one with Box2D's flags on a processor with a fused multiply-add (x86-64 with FMA), one
// allowed to fuse there.

#include "libm/ContractionProbe.h"

#include <gtest/gtest.h>

namespace mt {
float ContractionProbeWithBox2DFlagsAndFma(float a, float b, float c);
float ContractionProbeFused(float a, float b, float c);
}  // namespace mt

namespace {

// (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: rounded to float the last term is lost (a tie, to even),
// so the two-step result is 0 where the fused one keeps 2^-24.
constexpr float kA = 1.0f + 0x1p-12f;
constexpr float kC = -(1.0f + 0x1p-11f);

bool HasFma() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  return __builtin_cpu_supports("fma");
#else
  return false;
#endif
}

TEST(ContractionTest, Box2DRoundsTheProductAndTheSumApart) {
  EXPECT_EQ(mt::ContractionProbe(kA, kA, kC), 0.0f);
}

#if defined(MERGETIDE_PROBES_WITH_FMA)
TEST(ContractionTest, Box2DFlagsRoundApartWhereTheProcessorCouldFuse) {
  if (!HasFma()) GTEST_SKIP() << "this processor has no fused multiply-add";
  EXPECT_EQ(mt::ContractionProbeWithBox2DFlagsAndFma(kA, kA, kC), 0.0f);
}

TEST(ContractionTest, TheProbeSeesAFusedMultiplyAdd) {
  if (!HasFma()) GTEST_SKIP() << "this processor has no fused multiply-add";
  EXPECT_EQ(mt::ContractionProbeFused(kA, kA, kC), 0x1p-24f);
}
#endif

}  // namespace
