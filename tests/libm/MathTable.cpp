// Prints the game's math routines (mt::Mathf) on a fixed table of inputs, one line each:
//   FUNCTION INPUT [INPUT] = OUTPUT
// with every float and double as the hex of its bits. Every build of the game must print the
// same text as tests/libm/math-table.txt, the desktop's and the WebAssembly build's alike
// (tools/math-table-check.sh runs it and compares). A NaN prints as "nan": its sign and payload
// are not the same from one processor to another, and no result of the game depends on them.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "core/Mathf.h"

namespace {

using mt::Mathf;

std::uint32_t Bits(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

std::uint64_t Bits(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double DoubleOf(std::uint64_t bits) {
  double x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

void Print(float x) {
  if (std::isnan(x)) {
    std::printf(" nan");
  } else {
    std::printf(" %08x", static_cast<unsigned>(Bits(x)));
  }
}

void Print(double x) {
  if (std::isnan(x)) {
    std::printf(" nan");
  } else {
    std::printf(" %016llx", static_cast<unsigned long long>(Bits(x)));
  }
}

// A fixed stream of draws (a 64-bit LCG), the same on every target.
struct Draws {
  std::uint64_t state = 0x9e3779b97f4a7c15ULL;
  std::uint32_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state >> 32);
  }
  // A float spread evenly over [low, high).
  float In(float low, float high) {
    return low + (high - low) * static_cast<float>(Next() >> 8) * 0x1p-24f;
  }
};

const float kInf = std::numeric_limits<float>::infinity();
const float kNan = std::numeric_limits<float>::quiet_NaN();
const float kMax = std::numeric_limits<float>::max();
const float kTiny = std::numeric_limits<float>::denorm_min();

// Values that reach every path of a routine: signed zeros, subnormals, the largest float,
// the infinities and NaN, and the first multiples of pi/2 with their float neighbours.
std::vector<float> EdgeFloats() {
  std::vector<float> values = {0.0f, -0.0f, kTiny, -kTiny, 1e-40f, 0x1p-126f, 1e-30f, 0x1p-12f, 1e-3f, 0.25f,
                               0.5f, -0.5f, 1.0f, -1.0f, 2.0f, 3.0f, 10.0f, -10.0f, 100.0f, 1000.0f, 12345.678f,
                               1e6f, 105414350.0f, 1e10f, 1e20f, 1e38f, kMax, -kMax, kInf, -kInf, kNan};
  for (int k = 1; k <= 8; ++k) {
    const float nearest = static_cast<float>(k * 1.5707963267948966);
    for (float x : {std::nextafter(nearest, 0.0f), nearest, std::nextafter(nearest, kInf)}) {
      values.push_back(x);
      values.push_back(-x);
    }
  }
  return values;
}

void UnaryFloat(const char* name, float (*f)(float), const std::vector<float>& inputs) {
  for (float x : inputs) {
    std::printf("%s", name);
    Print(x);
    std::printf(" =");
    Print(f(x));
    std::printf("\n");
  }
}

void UnaryDouble(const char* name, double (*f)(double), const std::vector<double>& inputs) {
  for (double x : inputs) {
    std::printf("%s", name);
    Print(x);
    std::printf(" =");
    Print(f(x));
    std::printf("\n");
  }
}

void Binary(const char* name, float (*f)(float, float), const std::vector<std::pair<float, float>>& inputs) {
  for (auto [x, y] : inputs) {
    std::printf("%s", name);
    Print(x);
    Print(y);
    std::printf(" =");
    Print(f(x, y));
    std::printf("\n");
  }
}

// The edge values and `count` draws from [low, high).
std::vector<float> WithDraws(std::vector<float> values, Draws& draws, int count, float low, float high) {
  for (int i = 0; i < count; ++i) values.push_back(draws.In(low, high));
  return values;
}

}  // namespace

int main() {
  Draws draws;
  const std::vector<float> edges = EdgeFloats();

  UnaryFloat("sinf", Mathf::Sin, WithDraws(edges, draws, 48, -40, 40));
  UnaryFloat("cosf", Mathf::Cos, WithDraws(edges, draws, 48, -40, 40));
  UnaryFloat("atanf", Mathf::Atan, WithDraws(edges, draws, 24, -20, 20));
  UnaryFloat("acosf", Mathf::Acos, WithDraws(edges, draws, 24, -1, 1));
  UnaryFloat("asinf", Mathf::Asin, WithDraws(edges, draws, 24, -1, 1));
  std::vector<float> exps = {88.72283f, 88.72284f, -87.33654f, -103.97207f, -104.0f, 127.99999f, 128.0f,
                             -149.0f, -150.0f, -126.5f};
  exps.insert(exps.end(), edges.begin(), edges.end());
  UnaryFloat("expf", Mathf::Exp, WithDraws(exps, draws, 24, -30, 30));
  UnaryFloat("exp2f", Mathf::Exp2, WithDraws(exps, draws, 24, -30, 30));
  UnaryFloat("logf", Mathf::Log, WithDraws(edges, draws, 24, 0, 1000));
  UnaryFloat("log2f", Mathf::Log2, WithDraws(edges, draws, 24, 0, 1000));

  std::vector<std::pair<float, float>> pairs = {
      {0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f},
      {0.0f, 1.0f}, {0.0f, -1.0f}, {-0.0f, -1.0f}, {kInf, kInf}, {-kInf, kInf}, {kInf, -kInf},
      {-kInf, -kInf}, {1.0f, kInf}, {1.0f, -kInf}, {-1.0f, -kInf}, {kInf, 1.0f}, {kNan, 1.0f},
      {1.0f, kNan}, {kTiny, 1.0f}, {1.0f, kTiny}, {kMax, kTiny}, {3.0f, -4.0f}, {-3.0f, -4.0f}};
  std::vector<std::pair<float, float>> atan2Pairs = pairs;
  for (int i = 0; i < 48; ++i) atan2Pairs.push_back({draws.In(-10, 10), draws.In(-10, 10)});
  Binary("atan2f", Mathf::Atan2, atan2Pairs);

  std::vector<std::pair<float, float>> powPairs = pairs;
  powPairs.insert(powPairs.end(), {{2.0f, 10.0f}, {2.0f, 0.5f}, {-2.0f, 3.0f}, {-2.0f, 0.5f}, {0.0f, -1.0f},
                                   {-0.0f, -1.0f}, {-0.0f, -2.0f}, {1.0f, kNan}, {kNan, 0.0f}, {-1.0f, kInf},
                                   {0.5f, 149.0f}, {0.5f, 150.0f}, {10.0f, 38.5f}, {-8.0f, 1.0f / 3.0f},
                                   {0.999f, 1e6f}, {1.001f, 1e5f}, {kMax, 0.5f}, {kTiny, 0.5f}, {1.0f, kInf}});
  for (int i = 0; i < 24; ++i) powPairs.push_back({draws.In(0, 2), draws.In(-10, 10)});
  for (int i = 0; i < 24; ++i) powPairs.push_back({draws.In(-1, 1), static_cast<float>(2 + i % 4)});
  Binary("powf", Mathf::Pow, powPairs);

  std::vector<double> doubles = {0.0, -0.0, DoubleOf(1), 0x1p-1022, 1e-300, 0.5, 1.0, -1.0,
                                 1.5707963267948966, 3.141592653589793, 4.71238898038469, 6.283185307179586,
                                 1e6, 1e22, 1e300, std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
  for (int i = 0; i < 48; ++i) doubles.push_back(static_cast<double>(draws.In(-100, 100)) * (1 + 0x1p-30));
  UnaryDouble("sin", Mathf::Sin, doubles);
  UnaryDouble("cos", Mathf::Cos, doubles);
  return 0;
}
