// Drawing the play scene "Main" offscreen with the software target.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/Game.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "render/SceneRenderer.h"
#include "render/SoftwareRenderTarget.h"
#include "render/SpriteRenderer.h"
#include "scenes/MainScene.h"
#include "scenes/PieceLooks.h"

namespace {

// A round piece picture with soft edges, as the pieces' art has.
std::shared_ptr<mt::Sprite> DiscSprite(int level) {
  std::shared_ptr<mt::Sprite> look = mergetide::PieceLooks::SpriteOf(level);
  if (look->hasPixels()) return look;
  auto disc = mt::Sprite::Create("bench disc", 128, 128, 128);
  disc->AllocatePixels();
  const mt::Color color{0.3f + 0.06f * level, 0.8f - 0.05f * level, 0.5f, 1};
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      float d = std::hypot(x + 0.5f - 64, y + 0.5f - 64);
      mt::Color c = color;
      c.a = std::fmax(0.0f, std::fmin(1.0f, 63.5f - d));
      disc->SetPixel(x, y, c);
    }
  }
  return disc;
}

// "Main" on a 1080 x 2400 screen with the game started and 60 pieces stacked in the
// container, drawn into a 1080 x 2400 software target each iteration; argument 0 leaves
// out the veil of water over what lies below the surface, to show what the veil costs.
void BM_DrawMainWith60PiecesSoftware1080x2400(benchmark::State& state) {
  mt::Application app;
  app.Get<mt::Input>().UseScriptedInput().SetScreenSize(1080, 2400);
  mergetide::Game::RegisterScenes();
  app.scenes().LoadScene(mergetide::MainScene::name);
  app.RunFrames(5);

  mt::Scene& scene = app.scenes().persistentScene();
  for (int i = 0; i < 60; ++i) {
    int level = i % 6;
    float d = mergetide::PieceLooks::Diameter(level);
    mt::GameObject* piece = scene.CreateObject("bench piece");
    piece->transform().localPosition = {-3.6f + 1.2f * static_cast<float>(i % 7), -6.4f + 0.9f * static_cast<float>(i / 7), 0};
    piece->transform().localRotation = 17.0f * static_cast<float>(i);
    piece->transform().localScale = {d, d, 1};
    auto* renderer = piece->AddComponent<mt::SpriteRenderer>();
    renderer->sprite = DiscSprite(level);
    renderer->sortingLayerName = "Dongle";
  }
  app.RunFrames(2);

  mt::SceneRenderer renderer;
  if (state.range(0) == 0) renderer.waterFrontSortingLayer = "no such layer";
  mt::SoftwareRenderTarget target(1080, 2400);
  for (auto _ : state) {
    renderer.Render(target);
    benchmark::DoNotOptimize(target.pixels().data());
  }
  state.counters["pixels"] = 1080.0 * 2400.0;
}
BENCHMARK(BM_DrawMainWith60PiecesSoftware1080x2400)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
