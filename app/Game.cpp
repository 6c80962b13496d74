#include "app/Game.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/ExitCode.h"
#include "app/GameScenes.h"
#include "app/LaunchSeed.h"
#include "app/OwnServer.h"
#include "app/replay/ReplayRecorder.h"
#include "app/replay/ReplayRun.h"
#include "app/replay/ReplayTheater.h"
#include "app/replay/SimulationId.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/AssetLocator.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "input/Input.h"
#include "input/PortraitScreen.h"
#include "input/ScriptedInput.h"
#include "render/PngWriter.h"
#include "render/RenderSystem.h"
#include "render/SpritePainter.h"
#include "localization/LanguageCode.h"
#include "scenes/ContentWarmer.h"
#include "scenes/LeaderboardDebugScene.h"
#include "scenes/MainScene.h"
#include "scenes/TitleScene.h"
#include "services/DrawnToastHost.h"
#include "services/HttpLeaderboardService.h"
#include "services/ReplaySource.h"
#include "services/LocalizedTextStore.h"
#include "services/ToastHost.h"
#include "shell/LeaderboardName.h"
#include "window/Window.h"

namespace mergetide {
namespace {

// How far past --at a run without --frames or --seconds may go before giving up on the picture.
constexpr double kScreenshotGrace = 30.0;

// The safe area in display pixels (--safe-area is given on the whole --size).
mt::Rect SafeAreaOf(const CommandLine& line) {
  if (!line.safeArea) return {0, 0, static_cast<float>(line.width), static_cast<float>(line.height)};
  const auto& a = *line.safeArea;
  return {a[0], a[1], a[2], a[3]};
}

// Gives the scripted input the game's screen on a display of --size pixels.
void SetScreen(mt::ScriptedInput& input, const CommandLine& line) {
  const mt::Rect screen = mt::PortraitScreen::Within(
      {static_cast<float>(line.width), static_cast<float>(line.height)}, Game::widestAspect);
  input.SetScreenSize(static_cast<int>(screen.width), static_cast<int>(screen.height));
  input.SetDisplaySize(line.width, line.height);
  input.SetSafeArea(mt::PortraitScreen::SafeAreaWithin(SafeAreaOf(line), screen));
}

void RunHeadless(mt::Application& app, const CommandLine& line) {
  if (line.frames) {
    app.RunFrames(*line.frames);
  } else if (line.seconds) {
    app.RunSeconds(*line.seconds);
  } else if (line.screenshotAt) {
    app.RunSeconds(*line.screenshotAt + kScreenshotGrace);
  } else {
    app.RunSeconds(line.autoplay ? 60.0 : 1.0);
  }
}

// Each frame of a window run paced like a headless one (--speed).
constexpr double kSteadyFrame = 1.0 / 60.0;

// The sound device takes over once it has opened, never holding up a frame (the first one
// least of all): the sources playing silently go on from where they are.
void TakeOpenedDevice(mt::Application& app, std::future<std::unique_ptr<mt::AudioSystem>>& device) {
  if (device.valid() && device.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    app.Get<mt::AudioSystem>().TakeBackendOf(*device.get());
  }
}

// The window loop: real time drives the frames, paced to Time::targetFrameRate() (or to the
// display when presenting does not wait for it). With --autoplay the bot keeps the pointer.
int RunWindowed(mt::Application& app, const CommandLine& line, mt::RenderSystem& render,
                std::future<std::unique_ptr<mt::AudioSystem>>& device) {
  mt::WindowOptions options;
  options.width = line.width;
  options.height = line.height;
  options.fullscreen = line.fullscreen;
  options.widestAspect = Game::widestAspect;
  if (line.safeArea) options.safeArea = SafeAreaOf(line);
  std::string error;
  std::unique_ptr<mt::Window> window = mt::Window::Open(options, error);
  if (!window) {
    std::fprintf(stderr,
                 "mergetide: %s\n"
                 "  run with --headless to play without a window, or in a virtual display:\n"
                 "  xvfb-run -a -s \"-screen 0 600x1300x24\" mergetide\n",
                 error.c_str());
    return kExitUnusable;
  }
  mt::Input& input = app.Get<mt::Input>();
  mt::ListenerHandle focus = window->focusLost().AddListener([&input] { input.NotifyFocusLost(); });
  mt::ScriptedInput* scripted = nullptr;
  if (line.autoplay) {
    scripted = &input.UseScriptedInput();
  } else {
    input.SetSource(window->CreateInputSource());
  }
  render.SetTarget(&window->target());

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  Clock::time_point due = last;  // when the next frame may start
  double frameSeconds = 1.0 / 60.0;
  std::int64_t carried = 0;  // microseconds not yet given to a frame
  double covered = 0;
  std::int64_t frames = 0;
  while (!app.quitRequested()) {
    window->PollEvents();
    if (window->closeRequested()) break;
    if (scripted) {
      const mt::InputFrame& screen = window->state();
      scripted->SetScreenSize(screen.screenWidth, screen.screenHeight);
      scripted->SetDisplaySize(screen.displayWidth, screen.displayHeight);
      scripted->SetSafeArea(screen.safeArea);
      for (const std::string& button : window->TakePresses()) scripted->PressButton(button);
      scripted->TypeText(window->TakeTypedText());
    }
    const Clock::time_point frameStart = Clock::now();
    if (line.speed > 0) {
      // Paced like a headless run: whole frames of 1/60 s, --speed of them per shown frame.
      bool done = false;
      for (int step = 0; step < line.speed && !done && !app.quitRequested(); ++step) {
        // Only the frame shown is drawn (drawing changes nothing the game computes).
        render.SetTarget(step + 1 == line.speed ? &window->target() : nullptr);
        app.RunFrame(kSteadyFrame);
        covered += kSteadyFrame;
        ++frames;
        done = (line.frames && frames >= *line.frames) || (line.seconds && covered >= *line.seconds);
      }
      render.SetTarget(&window->target());
      TakeOpenedDevice(app, device);
      if (done) break;
      window->WaitUntil(frameStart);
      continue;
    }
    app.RunFrame(frameSeconds);
    covered += frameSeconds;
    ++frames;
    TakeOpenedDevice(app, device);
    if ((line.frames && frames >= *line.frames) || (line.seconds && covered >= *line.seconds)) break;

    const int fps = mt::Time::targetFrameRate();
    const double shortest = fps > 0 ? 1.0 / fps : (window->vsync() ? 0.0 : 1.0 / window->refreshRate());
    // Frames are due on a steady beat, so a wake-up that comes late shortens the next wait
    // instead of slowing the game; a frame that ran long is not made up for by a burst.
    due = std::max(due + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(shortest)), frameStart);
    window->WaitUntil(due);
    const Clock::time_point now = Clock::now();
    // Whole tenths of a millisecond, the rest carried to the next frame: replays keep each
    // step exactly, in few bytes, and no time is lost.
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - last).count() + carried;
    carried = elapsed % 100;
    frameSeconds = static_cast<double>(elapsed - carried) / 1e6;
    last = now;
  }
  // Nothing may keep reading the window once it is gone.
  window->focusLost().RemoveListener(focus);
  render.SetTarget(nullptr);
  input.UseScriptedInput();
  return 0;
}

// The leaderboards of the game's own server, under both of the board's names.
void InstallOnlineLeaderboard(const std::string& serverUrl) {
  mt::HttpLeaderboardSettings settings;
  settings.serverUrl = serverUrl;
  settings.boardAliases.emplace_back(LeaderboardServiceId(LeaderboardName::WorldRecords),
                                     LeaderboardId(LeaderboardName::WorldRecords));
  mt::Application::Current().Install<mt::LeaderboardService>(std::make_unique<mt::HttpLeaderboardService>(settings));
}

// One session of the game in a fresh application, from `firstScene` to the run's end or to a
// watch button's replay, which comes back in `watch`.
int RunSession(const CommandLine& line, const std::string& dataDir, const std::string& assets,
               const std::string& firstScene, const std::string& serverUrl, const OwnServer* own,
               std::optional<Replay>& watch, std::string& watchedName) {
  const bool screenshot = !line.screenshotPath.empty();

  mt::ApplicationConfig config;
  config.assetDir = assets;
  // Without --seed every session (a launch, or the title after a watched replay) draws afresh.
  config.seed = LaunchSeed::Choose(line.seed);
  config.dataDir = dataDir;
  config.version = MERGETIDE_VERSION;
  config.serverUrl = serverUrl;
  // The game's own server may still be starting: the first request waits for it to answer.
  if (own && own->Started()) config.networkReady = [own] { own->WaitUntilReady(); };
  // Headless runs take each network answer in the frame after its request, so that a seeded
  // run gives the same trace whatever the network's speed; a window never waits for it.
  // A window paced with --speed does the same.
  config.networkAnswers =
      line.headless || line.speed > 0 ? mt::NetworkAnswers::NextFrame : mt::NetworkAnswers::Asynchronous;
  config.debugPanels = line.debug;
  mt::Application app(config);
  // Where a picture is drawn, the looks are painted on workers from now on, while a window
  // opens (opening it never forks: see Window::PrepareProcess); a headless run without a
  // screenshot paints none (it draws nothing).
  if (!line.headless || screenshot) Game::PaintLooksAhead();
  InstallOnlineLeaderboard(config.serverUrl);
  // A window's sound device opens on a worker while the window opens and the first frame is
  // made; until it is there (and in a headless run) the sound is silent.
  app.Install(std::make_unique<mt::AudioSystem>());
  std::future<std::unique_ptr<mt::AudioSystem>> device;
  if (!line.headless) {
    device = mt::AudioSystem::OpenDeviceAhead();
  }
  SetScreen(app.Get<mt::Input>().UseScriptedInput(), line);
  Game::RegisterScenes();
  if (!app.scenes().IsRegistered(firstScene)) {
    std::fprintf(stderr, "mergetide: option --scene got '%s', but the scenes are %s, %s and %s\n",
                 firstScene.c_str(), TitleScene::name, MainScene::name, LeaderboardDebugScene::name);
    return kExitBadFlag;
  }
  if (auto language = LanguageFromCode(line.language)) {
    app.Get<mt::LocalizedTextStore>().SetCurrentLanguage(static_cast<mt::SystemLanguage>(*language));
  }
  app.Install<mt::ReplaySource>(std::make_unique<ReplayRecorder>(dataDir, kSimulationId));
  auto& theater = static_cast<ReplayTheater&>(app.Install<ReplayWatcher>(std::make_unique<ReplayTheater>(kSimulationId)));
  app.scenes().sceneLoaded.AddListener(
      [](mt::Scene& scene) { mt::Trace::Event("scene_activated").Field("scene", scene.name()); });

  if (line.autoplay) {
    mt::GameObject* bot = app.scenes().persistentScene().CreateObject("AutoplayBot");
    bot->AddComponent<AutoplayBot>(config.seed);
  }
  mt::RenderSystem* render = nullptr;
  if (!line.headless || screenshot) {
    render = &app.Get<mt::RenderSystem>();
    // Toasts are drawn where there is a picture; headless runs only record them.
    app.Install<mt::ToastHost>(std::make_unique<mt::DrawnToastHost>(*render));
  }
  if (screenshot) render->RequestScreenshot(line.screenshotPath, *line.screenshotAt);
  app.scenes().LoadScene(firstScene);

  int code = 0;
  if (line.headless) {
    RunHeadless(app, line);
  } else {
    code = RunWindowed(app, line, *render, device);
  }

  if (code == 0 && screenshot && !render->screenshotWritten()) {
    if (render->screenshotError().empty()) {
      std::fprintf(stderr, "mergetide: the run ended at %.2f s of game time, before the screenshot at %.2f s\n",
                   mt::Time::time(), *line.screenshotAt);
    } else {
      std::fprintf(stderr, "mergetide: %s\n", render->screenshotError().c_str());
    }
    code = kExitUnusable;
  }
  watch = theater.TakeRequest();
  watchedName = theater.playerName();
  if (!watch) mt::Trace::Event("run_ended");
  return code;
}

}  // namespace

void Game::RegisterScenes() { GameScenes::Register(); }

void Game::PaintLooksAhead() {
  mt::Application& app = mt::Application::Current();
  if (!app.Find<mt::SpritePainter>()) app.Install(std::make_unique<mt::SpritePainter>());
  ContentWarmer::PaintAhead();
}

std::optional<std::string> Game::FindAssets(std::string& error) {
  std::vector<std::string> looked;
  if (auto folder = mt::AssetLocator::Find("mergetide", mt::LocalizedTextStore::tableFileName, looked)) return folder;
  error = std::string("cannot find the game's files (") + mt::LocalizedTextStore::tableFileName + "); looked in:";
  for (const std::string& folder : looked) error += "\n  " + folder;
  error += "\nInstall the game (cmake --install) or keep its assets/ folder beside the program.";
  return std::nullopt;
}

int Game::Run(const CommandLine& line, const std::string& dataDir) {
  // First, before any thread starts: a window run's window opens while workers paint and the
  // sound device opens.
  if (!line.headless) mt::Window::PrepareProcess();
  std::string error;
  const bool screenshot = !line.screenshotPath.empty();
  if (screenshot && !mt::PngWriter::CheckPath(line.screenshotPath, error)) {
    std::fprintf(stderr, "mergetide: %s\n", error.c_str());
    return kExitUnusable;
  }
  // Never a run with text keys on screen: without its files the game does not start.
  std::optional<std::string> assets = FindAssets(error);
  if (!assets) {
    std::fprintf(stderr, "mergetide: %s\n", error.c_str());
    return kExitUnusable;
  }
  if (!line.tracePath.empty() && !mt::Trace::Open(line.tracePath, error)) {
    std::fprintf(stderr, "mergetide: %s\n", error.c_str());
    return kExitUnusable;
  }
  if (!line.replayPath.empty()) return ReplayRun::Run(line, *assets);

  // The server: the one named, else the default when it answers, else the game's own (not for
  // a screenshot, which plays nothing). Stopped when the run ends.
  std::string serverUrl = line.serverUrl;
  std::unique_ptr<OwnServer> own;
  if (!line.serverNamed && line.ownServer && !screenshot) {
    std::string note;
    own = OwnServer::Start(dataDir, line.seed, note);
    std::fprintf(stderr, "mergetide: %s\n", note.c_str());
    if (own) serverUrl = own->Url();
  }

  // A watch button leaves the game for the playback; the game starts again at its title after.
  std::string firstScene = line.scene.empty() ? TitleScene::name : line.scene;
  int code = 0;
  for (;;) {
    std::optional<Replay> watch;
    std::string watchedName;
    code = RunSession(line, dataDir, *assets, firstScene, serverUrl, own.get(), watch, watchedName);
    if (code != 0 || !watch) break;
    if (ReplayRun::Play(*watch, line, *assets, /*endsRun=*/false, watchedName) != 0) {
      mt::Log::Warning("the replay could not be watched to its end");
    }
    firstScene = TitleScene::name;
  }
  own.reset();
  if (!mt::Trace::Close()) {
    std::fprintf(stderr, "mergetide: %s\n", mt::Trace::error().c_str());
    code = kExitUnusable;
  }
  return code;
}

}  // namespace mergetide
