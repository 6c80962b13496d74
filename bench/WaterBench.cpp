// The water's own look at the bodies after a physics step, without the step: a pile of
// pieces in a group (as the game holds them), all under water, kept awake or left to settle.

#include <benchmark/benchmark.h>

#include <string>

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

// Drops `count` pieces of mixed sizes into the container, all of it under deep water, and
// lets them settle; returns the water's object.
mt::GameObject* BuildDrownedPile(mt::Application& app, int count) {
  mt::Scene& scene = app.scenes().persistentScene();
  mt::GameObject* box = scene.CreateObject("Container");
  box->AddComponent<mt::EdgeCollider2D>()->points = {
      {-kHalfWidth, 40}, {-kHalfWidth, kFloorY}, {kHalfWidth, kFloorY}, {kHalfWidth, 40}};
  mt::GameObject* water = scene.CreateObject("Water");
  water->transform().SetPosition({0, kFloorY + 20, 0});
  water->AddComponent<mt::Water2D>()->height = 40;
  mt::GameObject* group = scene.CreateObject("Pieces");
  group->transform().localPosition = {0, 2.5f, 0};
  bench::AddPieceRows(*group, count);
  app.RunSeconds(30);
  return water;
}

// One look of the water per iteration: it is nudged to and fro by a hair so that it looks
// again (a water that saw nothing change since its last look leaves it out).
void LookAtPile(benchmark::State& state, bool awake) {
  mt::ApplicationConfig config;
  config.seed = 7;
  mt::Application app(config);
  const int count = static_cast<int>(state.range(0));
  mt::GameObject* water = BuildDrownedPile(app, count);
  mt::PhysicsWorld& world = app.Get<mt::PhysicsWorld>();
  auto bodies = mt::GameObject::FindObjectsOfType<mt::Rigidbody2D>();
  for (auto* body : bodies) {
    if (awake) body->WakeUp();
  }
  mt::Transform& place = water->transform();
  const mt::Vec3 home = place.position();
  bool nudged = false;
  for (auto _ : state) {
    nudged = !nudged;
    place.SetPosition({home.x + (nudged ? 1e-3f : 0.0f), home.y, home.z});
    world.afterStep().Invoke(0.02f);
  }
  state.counters["awake"] = static_cast<double>(world.awakeBodyCount());
  state.counters["inWater"] = water->GetComponent<mt::Water2D>()->ContainedCount();
}

void BM_WaterLookAwakePile(benchmark::State& state) { LookAtPile(state, true); }
void BM_WaterLookSettledPile(benchmark::State& state) { LookAtPile(state, false); }

}  // namespace

BENCHMARK(BM_WaterLookAwakePile)->Arg(20)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaterLookSettledPile)->Arg(20)->Arg(60)->Arg(240)->Unit(benchmark::kMicrosecond);
