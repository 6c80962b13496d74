#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "StartupProbe.h"
#include "app/Game.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "gui/RectTransform.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "shell/GameStartButton.h"

namespace {

namespace fs = std::filesystem;

// The whole process to the title's first frame: start `mergetide --headless --frames 1`,
// which builds the title (art, music, scene) and runs one frame, then exits.
void BM_TitleFirstFrameWholeProcess(benchmark::State& state) {
  const fs::path data = fs::temp_directory_path() / ("mergetide-bench-" + std::to_string(::getpid()));
  std::vector<std::string> args = {MERGETIDE_BINARY, "--headless", "--frames", "1", "--data-dir", data.string(),
                                   "--server", "http://127.0.0.1:9"};
  const benchmark_support::StartupProbe probe(args.front(), {args.begin() + 1, args.end()});
  for (auto _ : state) {
    if (!probe.Run().ok) {
      state.SkipWithError("the game did not start or did not exit cleanly");
      break;
    }
  }
  fs::remove_all(data);
}
BENCHMARK(BM_TitleFirstFrameWholeProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// A local server that accepts every version.
class VersionFileServer {
 public:
  VersionFileServer() {
    server_.Get("/version.txt", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("oldVersion : 1.0.0\nnewestVersion : 1.0.0\n", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~VersionFileServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

// The title-to-play change, in process and headless: from the touch on the start area to
// "Main" being the active scene. Counts the frames and game seconds it takes; the time is
// the CPU cost of those frames (closing cover, loading "Main", readout, opening).
void BM_TitleToPlaySceneChange(benchmark::State& state) {
  VersionFileServer server;
  mt::Log::SetEcho(false);
  std::int64_t frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    mt::ApplicationConfig config;
    config.version = "1.0.0";
    config.serverUrl = server.Url();
    config.networkAnswers = mt::NetworkAnswers::NextFrame;
    auto app = std::make_unique<mt::Application>(config);
    mt::ScriptedInput& input = app->Get<mt::Input>().UseScriptedInput();
    mergetide::Game::RegisterScenes();
    app->scenes().LoadScene("Title");
    auto checked = [] {
      auto starts = mt::GameObject::FindObjectsOfType<mergetide::GameStartButton>();
      return !starts.empty() && starts.front()->versionState == mergetide::VersionState::OK;
    };
    for (int i = 0; i < 600 && !checked(); ++i) app->RunFrame();
    mt::RectTransform* box = mt::RectTransform::Of(mt::GameObject::Find("StartBox"));
    auto corners = box->GetWorldCorners();
    input.SetPointer({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2}, true);
    const std::int64_t touched = mt::Time::frameCount();
    const double touchedAt = mt::Time::time();
    state.ResumeTiming();

    while (app->scenes().activeScene()->name() != "Main" && mt::Time::frameCount() - touched < 2000) {
      app->RunFrame();
      input.SetPointerHeld(false);
    }

    state.PauseTiming();
    frames = mt::Time::frameCount() - touched;
    seconds = mt::Time::time() - touchedAt;
    app.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["gameSeconds"] = seconds;
  mt::Log::SetEcho(true);
}
BENCHMARK(BM_TitleToPlaySceneChange)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
