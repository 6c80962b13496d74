// One frame of a particle effect with 200 live particles (a busy merge burst).
#include <benchmark/benchmark.h>

#include "core/Application.h"
#include "render/ParticleSystem.h"

namespace {

void BM_ParticleSystemTwoHundredLiveOneFrame(benchmark::State& state) {
  mt::Application app;
  auto* effect = app.scenes().persistentScene().CreateObject("burst")->AddComponent<mt::ParticleSystem>();
  effect->settings.burstCount = 200;
  // A lifetime this long outlasts the run at 1/60 s per iteration, so particles should not expire
  // and every iteration has the same amount of work.
  effect->settings.startLifetime = 1e9f;
  effect->settings.startSpeed = {1, 3};
  effect->settings.gravityModifier = 0.3f;
  effect->settings.alphaAtDeath = 0;
  effect->settings.sizeAtDeath = 0.5f;
  effect->Play();
  // Creating the application and starting the effect happen above, outside the timing.
  for (auto _ : state) {
    effect->Simulate(1.0f / 60.0f);
    benchmark::DoNotOptimize(effect->particles().data());
  }
  // Read after the loop, so the report shows how many particles were still there at the end.
  state.counters["particles"] = static_cast<double>(effect->particleCount());
}
BENCHMARK(BM_ParticleSystemTwoHundredLiveOneFrame);

}  // namespace
