#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/AutoplayBot.h"
#include "app/replay/ReplayCodec.h"
#include "app/replay/ReplayRecorder.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "play/GameManager.h"
#include "scenes/MainScene.h"

namespace {

// An autoplay session in "Main" (no data directory), with the recorder or without.
std::unique_ptr<mt::Application> Session(bool recording) {
  mt::Log::SetEcho(false);
  mt::ApplicationConfig config;
  config.seed = 5;
  auto app = std::make_unique<mt::Application>(config);
  app->Get<mt::Input>().UseScriptedInput();
  if (recording) app->Install(std::make_unique<mergetide::ReplayRecorder>("", "bench"));
  app->scenes().Register("Main", mergetide::MainScene::Build);
  app->scenes().persistentScene().CreateObject("AutoplayBot")->AddComponent<mergetide::AutoplayBot>(5);
  app->scenes().LoadScene("Main");
  app->RunSeconds(30);  // the game has started and pieces are falling
  return app;
}

// One whole frame of a game being played (logic, physics, water; no drawing), recorded (1) or not (0).
void BM_PlayFrame(benchmark::State& state) {
  auto app = Session(state.range(0) == 1);
  for (auto _ : state) app->RunFrame();
  state.counters["recording"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// What recording adds to a frame: sampling the input and keeping it.
void BM_RecordOneFrame(benchmark::State& state) {
  auto app = Session(true);
  auto& recorder = *app->Find<mergetide::ReplayRecorder>();
  for (auto _ : state) recorder.Draw();
}
BENCHMARK(BM_RecordOneFrame)->Unit(benchmark::kNanosecond);

// A ten-minute windowed game: every step a little different (the real clock, in the window
// loop's tenths of a millisecond), the pointer
// moving a third of the time; the file's bytes per game minute.
void BM_EncodeTenWindowedMinutes(benchmark::State& state) {
  mergetide::Replay replay;
  replay.buildId = "bench";
  replay.leadIn = 1;
  std::uint64_t dice = 12345;
  auto roll = [&dice](int n) {
    dice = dice * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((dice >> 33) % static_cast<std::uint64_t>(n));
  };
  mt::Vec2 pointer{270, 500};
  for (int i = 0; i < 36000; ++i) {
    mergetide::ReplayFrame frame;
    frame.seconds = static_cast<double>((166 + roll(5) - 2) * 100) / 1e6;
    if (roll(3) == 0) pointer = {pointer.x + static_cast<float>(roll(9) - 4), pointer.y + static_cast<float>(roll(5) - 2)};
    frame.pointer = pointer;
    frame.held = (i / 90) % 3 == 0;
    replay.frames.push_back(frame);
  }
  std::size_t bytes = 0;
  for (auto _ : state) bytes = mergetide::ReplayCodec::Encode(replay).size();
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["bytes_per_minute"] = static_cast<double>(bytes) / 10;
}
BENCHMARK(BM_EncodeTenWindowedMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
