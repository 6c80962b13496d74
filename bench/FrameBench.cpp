#include <benchmark/benchmark.h>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"

namespace {

/// A component that does a little work every frame and runs one endless routine.
class Spinner : public mt::Component {
 public:
  float angle = 0;
  int ticks = 0;
  void Start() override { StartRoutine(Tick()); }
  void Update() override { angle += 1.5f; }
  mt::Routine Tick() {
    for (;;) {
      ++ticks;
      co_await mt::NextFrame{};
    }
  }
};

// One frame of the engine with `objects` active objects, each with an updating component and a routine.
void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  mt::Application app;
  const auto objects = static_cast<int>(state.range(0));
  app.scenes().Register("Bench", [objects](mt::Scene& scene) {
    for (int i = 0; i < objects; ++i) scene.CreateObject("spinner")->AddComponent<Spinner>();
  });
  app.scenes().LoadScene("Bench");
  app.RunFrames(3);
  for (auto _ : state) app.RunFrame();
  state.counters["objects"] = objects;
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
