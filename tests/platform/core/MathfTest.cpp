// The game's own math routines against the system library's double-precision ones, which are
// accurate to well under a float's last bit: each float routine must be within one unit in the
// last place of the double result rounded to float, huge arguments and the edges included. A
// routine miscompiled, mislinked or renamed onto the wrong function is far off.

#include "core/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using mt::Mathf;

// The distance in units in the last place: floats in order of value, counted.
std::int64_t UlpDistance(float a, float b) {
  // A float's bit pattern already counts upward for positive values. Negative patterns count the
  // wrong way, so they are mirrored below zero: -0.0f has the bits INT32_MIN and maps to 0, the
  // same as 0.0f, and the smallest negative subnormal maps to -1.
  auto ordered = [](float x) {
    std::int32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    // Widened before subtracting, so the distance between the two infinities still fits.
    return bits < 0 ? static_cast<std::int64_t>(INT32_MIN) - bits : static_cast<std::int64_t>(bits);
  };
  return std::llabs(ordered(a) - ordered(b));
}

std::int64_t UlpDistance(double a, double b) {
  auto ordered = [](double x) {
    std::int64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits < 0 ? INT64_MIN - bits : bits;
  };
  // The subtraction stays in 64 bits for sines and cosines: 1.0 maps to 0x3FF0000000000000, so
  // even 1 against -1 gives 0x7FE0000000000000. Operands of opposite sign and magnitude 2 or more
  // would overflow.
  const std::int64_t d = ordered(a) - ordered(b);
  return d < 0 ? -d : d;
}

// Evenly spaced samples from low up to but not including high. Spread(-12, 12, 97) starts at
// exactly -12 and steps by 24/97, about 0.247.
std::vector<float> Spread(float low, float high, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(low + (high - low) * static_cast<float>(i) / static_cast<float>(count));
  return values;
}

const float kInf = std::numeric_limits<float>::infinity();
// Both zeros, subnormals, the smallest normal float, floats next to multiples of pi/2, huge values
// and both infinities. NaN is left out.
const std::vector<float> kEdges = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(), 1e-40f, 0x1p-126f, 1e-20f,
                                   0.5f, 1.0f, -1.0f, 1.5707964f, 3.1415927f, 4.712389f, 105414350.0f, 1e10f,
                                   1e30f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                                   kInf, -kInf};

struct UnaryCase {
  const char* name;
  // The pointer's type picks the float overload where a routine also has a double one, as Sin and
  // Cos do.
  float (*routine)(float);
  double (*reference)(double);
  float low;
  float high;
};

class MathfUnaryTest : public testing::TestWithParam<UnaryCase> {};

TEST_P(MathfUnaryTest, WithinOneUlpOfTheCorrectlyRoundedValue) {
  const UnaryCase& c = GetParam();
  std::vector<float> inputs = Spread(c.low, c.high, 20000);
  inputs.insert(inputs.end(), kEdges.begin(), kEdges.end());
  for (float x : inputs) {
    // Narrowing does the rounding: e^95, about 1.8e41, lies beyond float and becomes infinity,
    // which the routine must match to within one step.
    const float expected = static_cast<float>(c.reference(static_cast<double>(x)));
    const float got = c.routine(x);
    // A NaN has no place in the ordering that UlpDistance counts in, so it is matched by kind. A
    // NaN returned where a number is due still fails below, being millions of steps from infinity.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.name << "(" << x << ") = " << got;
    } else {
      EXPECT_LE(UlpDistance(got, expected), 1) << c.name << "(" << x << ") = " << got << ", not " << expected;
    }
  }
}

// Plain wrappers give each overloaded library function one double signature that fits
// UnaryCase::reference.
double Sin(double x) { return std::sin(x); }
double Cos(double x) { return std::cos(x); }
double Atan(double x) { return std::atan(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Exp(double x) { return std::exp(x); }
double Exp2(double x) { return std::exp2(x); }
double Log(double x) { return std::log(x); }
double Log2(double x) { return std::log2(x); }

// Several ranges overrun the domain on purpose of coverage: Acos and Asin at 1.01 and Log at -1
// must give NaN, while Exp2 at -155 falls below the smallest subnormal, 2^-149, and at 130
// overflows.
INSTANTIATE_TEST_SUITE_P(Routines, MathfUnaryTest,
                         testing::Values(UnaryCase{"Sin", Mathf::Sin, Sin, -1e4f, 1e4f},
                                         UnaryCase{"Cos", Mathf::Cos, Cos, -1e4f, 1e4f},
                                         UnaryCase{"Atan", Mathf::Atan, Atan, -50, 50},
                                         UnaryCase{"Acos", Mathf::Acos, Acos, -1.01f, 1.01f},
                                         UnaryCase{"Asin", Mathf::Asin, Asin, -1.01f, 1.01f},
                                         UnaryCase{"Exp", Mathf::Exp, Exp, -110, 95},
                                         UnaryCase{"Exp2", Mathf::Exp2, Exp2, -155, 130},
                                         UnaryCase{"Log", Mathf::Log, Log, -1, 1e6f},
                                         UnaryCase{"Log2", Mathf::Log2, Log2, -1, 1e6f}),
                         [](const testing::TestParamInfo<UnaryCase>& info) { return info.param.name; });

TEST(MathfTest, Atan2AndPowWithinOneUlpOverAGrid) {
  std::vector<float> values = Spread(-12, 12, 97);
  values.insert(values.end(), kEdges.begin(), kEdges.end());
  // 97 samples and 19 edges make 116 values, so 13456 pairs.
  for (float y : values) {
    for (float x : values) {
      const float atan2 = static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
      // No NaN branch is needed, because atan2 is defined for all pairs without a NaN, zeros and
      // infinities included.
      EXPECT_LE(UlpDistance(Mathf::Atan2(y, x), atan2), 1) << "Atan2(" << y << ", " << x << ")";
      const float pow = static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
      // A negative finite base with a fractional exponent, such as -12 to the 0.5, has no real
      // result.
      if (std::isnan(pow)) {
        EXPECT_TRUE(std::isnan(Mathf::Pow(x, y))) << "Pow(" << x << ", " << y << ")";
      } else {
        EXPECT_LE(UlpDistance(Mathf::Pow(x, y), pow), 1) << "Pow(" << x << ", " << y << ")";
      }
    }
  }
}

TEST(MathfTest, DoubleSineAndCosineWithinOneUlp) {
  for (double x = -1e5; x < 1e5; x += 3.7) {
    EXPECT_LE(UlpDistance(Mathf::Sin(x), std::sin(x)), 1) << "Sin(" << x << ")";
    EXPECT_LE(UlpDistance(Mathf::Cos(x), std::cos(x)), 1) << "Cos(" << x << ")";
  }
  // Arguments this large span many whole turns between neighbouring doubles, so the result depends
  // wholly on an exact reduction by pi.
  for (double x : {1e22, 1e300, -1e300}) {
    EXPECT_LE(UlpDistance(Mathf::Sin(x), std::sin(x)), 1) << "Sin(" << x << ")";
    EXPECT_LE(UlpDistance(Mathf::Cos(x), std::cos(x)), 1) << "Cos(" << x << ")";
  }
}

}  // namespace
