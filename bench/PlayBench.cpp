#include <benchmark/benchmark.h>

#include <chrono>

#include "app/AutoplayBot.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "physics/Rigidbody2D.h"
#include "play/Dongle.h"
#include "play/GameManager.h"
#include "scenes/MainScene.h"

namespace {

using mergetide::Dongle;
using mergetide::GameManager;

// A loaded "Main" with no data directory (nothing is written), scripted input and `pool` pieces made.
std::unique_ptr<mt::Application> LoadMain(int pool = 24) {
  mt::Log::SetEcho(false);
  mt::ApplicationConfig config;
  config.seed = 3;
  auto app = std::make_unique<mt::Application>(config);
  app->Get<mt::Input>().UseScriptedInput();
  app->scenes().Register("Main", [pool](mt::Scene& scene) {
    mergetide::MainScene::Build(scene);
    for (const auto& root : scene.roots()) {
      if (auto* manager = root->GetComponent<GameManager>()) manager->poolSize = pool;
    }
  });
  app->scenes().LoadScene("Main");
  app->RunFrame();
  return app;
}

int ActivePieces(GameManager& manager) {
  int n = 0;
  for (Dongle* piece : manager.donglePool) n += piece->gameObject().activeSelf() ? 1 : 0;
  return n;
}

// One whole frame of "Main" (logic, physics, water, particles; no drawing) with 60 pieces in play.
void BM_MainFrameWithSixtyPieces(benchmark::State& state) {
  auto app = LoadMain(64);
  GameManager& manager = *mt::GameObject::FindObjectsOfType<GameManager>().front();
  manager.bottom->SetActive(true);
  // Ten rows of six small pieces.
  const int levels[] = {0, 1, 2, 3};
  for (int i = 0; i < 60; ++i) {
    Dongle* piece = manager.donglePool[static_cast<std::size_t>(i)];
    int row = i / 6;
    int column = i % 6;
    piece->level = levels[(row + column) % 4];

    piece->gameObject().SetActive(true);
    piece->transform().SetPosition({-3.5f + 1.4f * static_cast<float>(column), -6.0f + 1.3f * static_cast<float>(row), 0});
    piece->rigid->SetSimulated(true);
    piece->isMerge = true;  // keeps all sixty in play: a merging piece takes part in no other merge
  }
  app->RunSeconds(5);  // let the pile settle
  for (auto _ : state) app->RunFrame();
  state.counters["pieces"] = ActivePieces(manager);
}
BENCHMARK(BM_MainFrameWithSixtyPieces)->Unit(benchmark::kMicrosecond);

// Headless autoplay: game seconds played per wall-clock second.
void BM_AutoplayThroughput(benchmark::State& state) {
  double gameSeconds = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    auto app = LoadMain();
    app->scenes().persistentScene().CreateObject("AutoplayBot")->AddComponent<mergetide::AutoplayBot>(1);
    auto start = std::chrono::steady_clock::now();
    app->RunSeconds(120);
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += 120;
  }
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_AutoplayThroughput)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
