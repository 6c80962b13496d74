// The game's own math routines (mt::Mathf, musl's code compiled for every build) beside the C
// library's, on 1024 arguments of the range the game feeds them: the cost of one result each.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "core/Mathf.h"

namespace {

// Spaces 1024 values evenly from low up to, but not including, high. For -8 to 8 the step is 16 /
// 1024 = 0.015625, so the last value is 7.984375.
std::vector<float> Arguments(float low, float high) {
  std::vector<float> values;
  for (int i = 0; i < 1024; ++i) values.push_back(low + (high - low) * static_cast<float>(i) / 1024.0f);
  return values;
}

// The routine is a template argument, so each benchmark gets its own loop with F known at compile
// time rather than called through a runtime pointer.
template <float (*F)(float)>
void Unary(benchmark::State& state, float low, float high) {
  // Built before the timed loop, so filling the vector is not measured.
  const std::vector<float> values = Arguments(low, high);
  for (auto _ : state) {
    // DoNotOptimize makes the result count as used; without it the compiler could drop a call
    // whose value goes nowhere.
    for (float x : values) benchmark::DoNotOptimize(F(x));
  }
  // One iteration covers the whole array, so items are iterations times 1024, which turns the rate
  // into single calls.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

float GameSin(float x) { return mt::Mathf::Sin(x); }
float LibrarySin(float x) { return std::sin(x); }
float GameAcos(float x) { return mt::Mathf::Acos(x); }
float LibraryAcos(float x) { return std::acos(x); }
// The second argument is fixed here so that a two-argument routine fits Unary's one-argument form.
float GameSquare(float x) { return mt::Mathf::Pow(x, 2.0f); }
float LibrarySquare(float x) { return std::pow(x, 2.0f); }
float GameAtan2(float x) { return mt::Mathf::Atan2(x, 0.5f); }
float LibraryAtan2(float x) { return std::atan2(x, 0.5f); }

void BM_SinGame(benchmark::State& state) { Unary<GameSin>(state, -8, 8); }
void BM_SinLibrary(benchmark::State& state) { Unary<LibrarySin>(state, -8, 8); }
// The range stays within -1 to 1, the domain of the arc cosine.
void BM_AcosGame(benchmark::State& state) { Unary<GameAcos>(state, -1, 1); }
void BM_AcosLibrary(benchmark::State& state) { Unary<LibraryAcos>(state, -1, 1); }
void BM_PowSquareGame(benchmark::State& state) { Unary<GameSquare>(state, 0, 2); }
void BM_PowSquareLibrary(benchmark::State& state) { Unary<LibrarySquare>(state, 0, 2); }
void BM_Atan2Game(benchmark::State& state) { Unary<GameAtan2>(state, -4, 4); }
void BM_Atan2Library(benchmark::State& state) { Unary<LibraryAtan2>(state, -4, 4); }

}  // namespace

BENCHMARK(BM_SinGame);
BENCHMARK(BM_SinLibrary);
BENCHMARK(BM_AcosGame);
BENCHMARK(BM_AcosLibrary);
BENCHMARK(BM_PowSquareGame);
BENCHMARK(BM_PowSquareLibrary);
BENCHMARK(BM_Atan2Game);
BENCHMARK(BM_Atan2Library);
