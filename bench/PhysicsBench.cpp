// One physics step with a settled pile of pieces in the game's 8.4-wide container,
// with and without the water.

#include <benchmark/benchmark.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Random.h"
#include "physics/CircleCollider2D.h"
#include "physics/EdgeCollider2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"
#include "PieceRows.h"
#include "services/Water2D.h"

namespace {

using bench::kFloorY;
using bench::kHalfWidth;

// Fills the container with `count` pieces of mixed sizes dropped in rows, lets them settle:
// 20 s, then on a second at a time until every body sleeps (at most 60 s in all), since when a
// pile comes to rest depends on its last bits. Returns the seconds it took.
double BuildPile(mt::Application& app, int count, bool withWater) {
  mt::Scene& scene = app.scenes().persistentScene();
  mt::GameObject* box = scene.CreateObject("Container");
  box->AddComponent<mt::EdgeCollider2D>()->points = {
      {-kHalfWidth, 40}, {-kHalfWidth, kFloorY}, {kHalfWidth, kFloorY}, {kHalfWidth, 40}};
  if (withWater) {
    mt::GameObject* water = scene.CreateObject("Water");
    water->transform().SetPosition({0, kFloorY + 3, 0});
    water->AddComponent<mt::Water2D>()->height = 6;
  }
  mt::GameObject* group = scene.CreateObject("Pieces");
  bench::AddPieceRows(*group, count);
  app.RunSeconds(20);
  double seconds = 20;
  while (app.Get<mt::PhysicsWorld>().awakeBodyCount() > 0 && seconds < 60) {
    app.RunSeconds(1);
    seconds += 1;
  }
  return seconds;
}

void StepSettledPile(benchmark::State& state, bool withWater) {
  mt::ApplicationConfig config;
  config.seed = 7;
  mt::Application app(config);
  int count = static_cast<int>(state.range(0));
  const double settling = BuildPile(app, count, withWater);
  mt::PhysicsWorld& world = app.Get<mt::PhysicsWorld>();
  const double awakeBefore = static_cast<double>(world.awakeBodyCount());
  for (auto _ : state) world.FixedStep(0.02f);
  state.counters["awake"] = awakeBefore;
  state.counters["bodies"] = count;
  state.counters["settling_s"] = settling;
}

// The same pile kept awake: the cost while pieces are still moving (every body solved).
void StepAwakePile(benchmark::State& state, bool withWater) {
  mt::ApplicationConfig config;
  config.seed = 7;
  mt::Application app(config);
  int count = static_cast<int>(state.range(0));
  BuildPile(app, count, withWater);
  mt::PhysicsWorld& world = app.Get<mt::PhysicsWorld>();
  auto bodies = mt::GameObject::FindObjectsOfType<mt::Rigidbody2D>();
  for (auto _ : state) {
    for (auto* body : bodies) body->WakeUp();
    world.FixedStep(0.02f);
  }
  state.counters["awake"] = static_cast<double>(world.awakeBodyCount());
}

void BM_PhysicsStepSettled(benchmark::State& state) { StepSettledPile(state, false); }
void BM_PhysicsStepSettledWater(benchmark::State& state) { StepSettledPile(state, true); }
void BM_PhysicsStepAwake(benchmark::State& state) { StepAwakePile(state, false); }
void BM_PhysicsStepAwakeWater(benchmark::State& state) { StepAwakePile(state, true); }

}  // namespace

BENCHMARK(BM_PhysicsStepSettled)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepSettledWater)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepAwake)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepAwakeWater)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);
