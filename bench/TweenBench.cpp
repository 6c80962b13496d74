#include <benchmark/benchmark.h>

#include <vector>

#include "core/Application.h"
#include "core/GameObject.h"
#include "tween/TweenEngine.h"
#include "tween/Tweens.h"

namespace {

// 100 running scale tweens (long enough never to end) advanced by one frame's time.
void BM_Advance100Tweens(benchmark::State& state) {
  mt::Application app;
  std::vector<mt::GameObject*> objects;
  for (int i = 0; i < 100; ++i) {
    mt::GameObject* object = app.scenes().persistentScene().CreateObject("Piece");
    mt::Tweens::Scale(object->transform(), mt::Vec3{2, 2, 2}, 1e6f).SetEase(mt::Ease::InOutQuart);
  }
  mt::TweenEngine& engine = app.Get<mt::TweenEngine>();
  for (auto _ : state) {
    engine.Advance(1.0f / 60, 1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Advance100Tweens);

// The same 100 tweens inside a whole frame of the application.
void BM_FrameWith100Tweens(benchmark::State& state) {
  mt::Application app;
  for (int i = 0; i < 100; ++i) {
    mt::GameObject* object = app.scenes().persistentScene().CreateObject("Piece");
    mt::Tweens::Scale(object->transform(), mt::Vec3{2, 2, 2}, 1e6f).SetEase(mt::Ease::InOutQuart);
  }
  for (auto _ : state) app.RunFrame();
}
BENCHMARK(BM_FrameWith100Tweens);

}  // namespace
