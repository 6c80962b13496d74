#include <benchmark/benchmark.h>

#include <memory>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "physics/Rigidbody2D.h"
#include "play/AimGuide.h"
#include "play/DangerDisplay.h"
#include "play/Dongle.h"
#include "play/FirstGameHint.h"
#include "play/GameManager.h"
#include "play/MergeFeedback.h"
#include "play/NewBestCelebration.h"
#include "scenes/MainScene.h"

// What each piece of the play feedback costs a frame, at a heavy load (the aim is < 10 us).
namespace {

using mergetide::Dongle;
using mergetide::GameManager;

std::unique_ptr<mt::Application> LoadMain() {
  mt::Log::SetEcho(false);
  mt::ApplicationConfig config;
  config.seed = 5;
  auto app = std::make_unique<mt::Application>(config);
  app->Get<mt::Input>().UseScriptedInput();
  app->scenes().Register("Main", [](mt::Scene& scene) { mergetide::MainScene::Build(scene); });
  app->scenes().LoadScene("Main");
  app->RunFrame();
  return app;
}

template <class T>
T& Find() {
  return *mt::GameObject::FindObjectsOfType<T>().front();
}

// Puts `n` pool pieces in play on a grid, simulated.
void Fill(GameManager& manager, int n) {
  for (int i = 0; i < n; ++i) {
    Dongle* piece = manager.donglePool[static_cast<std::size_t>(i)];
    piece->level = i % 4;
    piece->gameObject().SetActive(true);
    piece->transform().SetPosition({-3.5f + 1.4f * static_cast<float>(i % 6), -6.0f + 1.3f * static_cast<float>(i / 6), 0});
    piece->rigid->SetSimulated(true);
  }
}

// Eight pops rising, a chain shown, squashes and the shake, merges coming all the time.
void BM_MergeFeedbackFrame(benchmark::State& state) {
  auto app = LoadMain();
  GameManager& manager = Find<GameManager>();
  Fill(manager, 8);
  auto& feedback = Find<mergetide::MergeFeedback>();
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 20 == 0) {
      for (int i = 0; i < 8; i += 2) manager.merged.Invoke(*manager.donglePool[static_cast<std::size_t>(i)]);
      manager.donglePool[0]->level = 7;
      manager.merged.Invoke(*manager.donglePool[0]);
      manager.donglePool[0]->level = 0;
    }
    feedback.Update();
  }
}
BENCHMARK(BM_MergeFeedbackFrame);

// Eight pieces ringed in the end-line area, the line pulsing.
void BM_DangerDisplayFrame(benchmark::State& state) {
  auto app = LoadMain();
  GameManager& manager = Find<GameManager>();
  Fill(manager, 24);
  for (int i = 0; i < 8; ++i) manager.donglePool[static_cast<std::size_t>(i)]->lineTimer = 3.0f + 0.2f * static_cast<float>(i);
  auto& danger = Find<mergetide::DangerDisplay>();
  for (auto _ : state) danger.LateUpdate();
}
BENCHMARK(BM_DangerDisplayFrame);

// The guide over a full container of 60 pieces.
void BM_AimGuideFrame(benchmark::State& state) {
  auto app = LoadMain();
  GameManager& manager = Find<GameManager>();
  Fill(manager, 23);
  manager.lastDongle = manager.donglePool[23];
  manager.lastDongle->gameObject().SetActive(true);
  manager.lastDongle->transform().SetPosition({0.3f, mergetide::MainScene::hangY, 0});
  auto& aim = Find<mergetide::AimGuide>();
  for (auto _ : state) aim.LateUpdate();
}
BENCHMARK(BM_AimGuideFrame);

// The hand showing drag and release.
void BM_FirstGameHintFrame(benchmark::State& state) {
  auto app = LoadMain();
  GameManager& manager = Find<GameManager>();
  Fill(manager, 1);
  manager.lastDongle = manager.donglePool[0];
  auto& hint = Find<mergetide::FirstGameHint>();
  for (auto _ : state) hint.Update();
}
BENCHMARK(BM_FirstGameHintFrame);

// The end panel's celebration with its sparks flying.
void BM_NewBestCelebrationFrame(benchmark::State& state) {
  auto app = LoadMain();
  GameManager& manager = Find<GameManager>();
  manager.score = 1000;
  manager.endGroup->SetActive(true);
  auto& celebration = Find<mergetide::NewBestCelebration>();
  celebration.Update();
  for (auto _ : state) celebration.Update();
}
BENCHMARK(BM_NewBestCelebrationFrame);

}  // namespace
