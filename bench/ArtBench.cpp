// Painting the game's art at start-up: every look made fresh, as the first frame does once.

#include <benchmark/benchmark.h>

#include "render/Sprite.h"
#include "scenes/art/CharacterArt.h"
#include "scenes/art/ContainerArt.h"
#include "scenes/art/PieceArt.h"
#include "scenes/art/UiArt.h"

namespace {

using namespace mergetide;

// Makes twelve pieces: levels 0 to 10, then 999, far outside that run. DoNotOptimize counts each
// result as used, so the compiler cannot drop the painting.
void PaintPieces() {
  for (int level = 0; level <= 10; ++level) benchmark::DoNotOptimize(PieceArt::Make(level));
  benchmark::DoNotOptimize(PieceArt::Make(999));
}

// One of each look per call, so the time is the sum of all four.
void PaintWorld() {
  benchmark::DoNotOptimize(ContainerArt::MakeBackground());
  benchmark::DoNotOptimize(ContainerArt::MakeFloor());
  benchmark::DoNotOptimize(ContainerArt::MakeWall());
  benchmark::DoNotOptimize(ContainerArt::MakeEndLine());
}

void PaintCharacters() {
  benchmark::DoNotOptimize(CharacterArt::MakeGirl());
  benchmark::DoNotOptimize(CharacterArt::MakeChild());
}

// The panels, buttons and badges of the Main scene.
void PaintUi() {
  // Size is part of the work: the second panel covers 258,400 square units against 40,000 for the
  // first.
  benchmark::DoNotOptimize(UiArt::MakePanel(200, 200, 44));
  benchmark::DoNotOptimize(UiArt::MakePanel(760, 340, 48));
  benchmark::DoNotOptimize(UiArt::MakeButton(560, 170));
  benchmark::DoNotOptimize(UiArt::MakeButton(560, 130));
  // Both values of the flag are painted, so neither variant is left out of the total.
  benchmark::DoNotOptimize(UiArt::MakeBadge(true));
  benchmark::DoNotOptimize(UiArt::MakeBadge(false));
}

// One iteration is the whole set, so the reported time is for twelve pieces, not for one.
void BM_ArtPieces(benchmark::State& state) {
  for (auto _ : state) PaintPieces();
}
BENCHMARK(BM_ArtPieces)->Unit(benchmark::kMillisecond);

void BM_ArtWorld(benchmark::State& state) {
  for (auto _ : state) PaintWorld();
}
BENCHMARK(BM_ArtWorld)->Unit(benchmark::kMillisecond);

void BM_ArtCharacters(benchmark::State& state) {
  for (auto _ : state) PaintCharacters();
}
BENCHMARK(BM_ArtCharacters)->Unit(benchmark::kMillisecond);

void BM_ArtUi(benchmark::State& state) {
  for (auto _ : state) PaintUi();
}
BENCHMARK(BM_ArtUi)->Unit(benchmark::kMillisecond);

// Everything the Main scene shows, as at start-up.
void BM_ArtAll(benchmark::State& state) {
  // Calls the same four helpers as the separate benchmarks, so a look added to one of them counts
  // here too, and this time should come near the sum of theirs.
  for (auto _ : state) {
    PaintPieces();
    PaintWorld();
    PaintCharacters();
    PaintUi();
  }
}
BENCHMARK(BM_ArtAll)->Unit(benchmark::kMillisecond);

}  // namespace
