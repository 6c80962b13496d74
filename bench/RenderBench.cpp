// Drawing the play scene "Main" offscreen: the software target, pixman's rendering of the
// same picture as the reference, and the screenshot process split into its parts.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PixmanRenderTarget.h"
#include "StartupProbe.h"
#include "app/Game.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "render/PngWriter.h"
#include "render/SceneRenderer.h"
#include "render/SoftwareRenderTarget.h"
#include "render/SpriteRenderer.h"
#include "scenes/MainScene.h"
#include "scenes/PieceLooks.h"

namespace {

namespace fs = std::filesystem;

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
// container, `seconds` of game time after the scene started (the transition cover
// opens 1 s in and takes 0.6 s: at 0.5 s the frame is hidden under it, at 3 s all shows).
void BuildMainWith60Pieces(mt::Application& app, double seconds) {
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
  app.RunSeconds(seconds);
}

// The share of pixels in which some channel differs by more than 8 of 255.
double ShareApart(const std::vector<std::uint8_t>& ours, const std::vector<std::uint32_t>& theirs) {
  const auto* other = reinterpret_cast<const std::uint8_t*>(theirs.data());
  std::size_t apart = 0;
  for (std::size_t i = 0; i + 3 < ours.size(); i += 4) {
    for (int c = 0; c < 4; ++c) {
      if (std::abs(static_cast<int>(ours[i + c]) - static_cast<int>(other[i + c])) > 8) {
        ++apart;
        break;
      }
    }
  }
  return static_cast<double>(apart) / static_cast<double>(ours.size() / 4);
}

// Argument 0 leaves out the veil of water over what lies below the surface, to show what
// the veil costs. The frame is hidden under the closed transition cover.
void BM_DrawMainWith60PiecesSoftware1080x2400(benchmark::State& state) {
  mt::Application app;
  BuildMainWith60Pieces(app, 0.0);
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

// The frame the player sees 3 s in (the cover open), drawn by the software target; each
// iteration pixman draws the same picture too, timed apart, so the ratio comes from one run
// under the same load: `pixman_ms` is its mean, `vs_pixman` ours over it, `apart` the share
// of pixels more than 8/255 apart between the two pictures.
void BM_DrawVisibleMainWith60PiecesSoftwareVsPixman1080x2400(benchmark::State& state) {
  mt::Application app;
  BuildMainWith60Pieces(app, 3.0);
  mt::SceneRenderer renderer;
  mt::SoftwareRenderTarget target(1080, 2400);
  bench::PixmanRenderTarget reference(1080, 2400);
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    renderer.Render(target);
    benchmark::DoNotOptimize(target.pixels().data());
    auto middle = std::chrono::steady_clock::now();
    state.PauseTiming();
    auto pixmanStart = std::chrono::steady_clock::now();
    renderer.Render(reference);
    benchmark::DoNotOptimize(reference.pixels().data());
    auto end = std::chrono::steady_clock::now();
    state.ResumeTiming();
    ours += std::chrono::duration<double, std::milli>(middle - start).count();
    theirs += std::chrono::duration<double, std::milli>(end - pixmanStart).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pixman_ms"] = theirs / n;
  state.counters["vs_pixman"] = theirs > 0 ? ours / theirs : 0;
  state.counters["apart"] = ShareApart(target.pixels(), reference.pixels());
}
BENCHMARK(BM_DrawVisibleMainWith60PiecesSoftwareVsPixman1080x2400)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Pixman alone on the same picture.
void BM_DrawVisibleMainWith60PiecesPixman1080x2400(benchmark::State& state) {
  mt::Application app;
  BuildMainWith60Pieces(app, 3.0);
  mt::SceneRenderer renderer;
  bench::PixmanRenderTarget reference(1080, 2400);
  for (auto _ : state) {
    renderer.Render(reference);
    benchmark::DoNotOptimize(reference.pixels().data());
  }
}
BENCHMARK(BM_DrawVisibleMainWith60PiecesPixman1080x2400)->Unit(benchmark::kMillisecond);

// The screenshot's two parts in the process: drawing the picture (a fresh target, as a
// screenshot makes) and encoding and writing the PNG.
void BM_ScreenshotDraw1080x2400(benchmark::State& state) {
  mt::Application app;
  BuildMainWith60Pieces(app, 3.0);
  mt::SceneRenderer renderer;
  for (auto _ : state) {
    mt::SoftwareRenderTarget picture(1080, 2400);
    renderer.Render(picture);
    benchmark::DoNotOptimize(picture.pixels().data());
  }
}
BENCHMARK(BM_ScreenshotDraw1080x2400)->Unit(benchmark::kMillisecond);

void BM_ScreenshotPngWrite1080x2400(benchmark::State& state) {
  mt::Application app;
  BuildMainWith60Pieces(app, 3.0);
  mt::SceneRenderer renderer;
  mt::SoftwareRenderTarget picture(1080, 2400);
  renderer.Render(picture);
  const fs::path path = fs::temp_directory_path() / ("mergetide-bench-" + std::to_string(::getpid()) + ".png");
  std::string error;
  for (auto _ : state) {
    if (!mt::PngWriter::Write(picture, path.string(), error)) {
      state.SkipWithError(error.c_str());
      break;
    }
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
  fs::remove(path);
}
BENCHMARK(BM_ScreenshotPngWrite1080x2400)->Unit(benchmark::kMillisecond);

// The whole process: `mergetide --headless --scene Main --size 1080x2400` with a screenshot at
// 3 s of game time, run in turn with its floor, the same run for 3 s without one. Wall times
// to the exit, medians; `ratio_to_floor` is the one to watch (the goal is 2 at most).
void BM_ScreenshotWholeProcess1080x2400(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("mergetide-bench-shot-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::vector<std::string> common = {"--headless", "--scene", "Main", "--size", "1080x2400",
                                           "--data-dir", (dir / "data").string(), "--server", "http://127.0.0.1:9"};
  std::vector<std::string> shot = common, floor = common;
  shot.insert(shot.end(), {"--screenshot", (dir / "shot.png").string(), "--at", "3"});
  floor.insert(floor.end(), {"--seconds", "3"});
  const benchmark_support::StartupProbe shooting(MERGETIDE_BINARY, shot), bare(MERGETIDE_BINARY, floor);
  shooting.Run();
  bare.Run();
  std::vector<double> shotMs, floorMs;
  for (auto _ : state) {
    const benchmark_support::StartupSample withShot = shooting.Run(), without = bare.Run();
    if (!withShot.ok || !without.ok) {
      state.SkipWithError("the game did not start or did not exit cleanly");
      break;
    }
    shotMs.push_back(withShot.exitSeconds * 1e3);
    floorMs.push_back(without.exitSeconds * 1e3);
    state.SetIterationTime(withShot.exitSeconds);
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  state.counters["shot_ms"] = median(shotMs);
  state.counters["floor_ms"] = median(floorMs);
  state.counters["ratio_to_floor"] = median(shotMs) / std::max(1e-9, median(floorMs));
  fs::remove_all(dir);
}
BENCHMARK(BM_ScreenshotWholeProcess1080x2400)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(21);

}  // namespace
