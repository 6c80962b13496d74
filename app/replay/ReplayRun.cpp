/*
 * Sets up an application just for playing a replay, drives it to the end and turns the outcome
 * into an exit code. Run loads the replay from the command line's path and passes it to Play,
 * which can also be called with a replay already in memory. Play steps the playback itself when
 * headless and otherwise leaves the stepping to ReplayWindow.
 */
#include "app/replay/ReplayRun.h"


#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/ExitCode.h"
#include "app/Game.h"
#include "app/replay/SimulationId.h"
#include "app/replay/ReplayPlayback.h"
#include "app/replay/ReplayWindow.h"
#include "app/replay/ThrowawayFolder.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/Scene.h"
#include "core/Trace.h"
#include "render/RenderSystem.h"
#include "scenes/MainScene.h"

namespace mergetide {
int ReplayRun::Run(const CommandLine& line, const std::string& assetDir) {
  std::string error;
  Replay replay;
  std::string reason;
  if (!ReplayPlayback::Load(line.replayPath, kSimulationId, replay, error, reason)) {
    std::fprintf(stderr, "mergetide: %s\n", error.c_str());
    mt::Trace::Event("replay_verified").Field("ok", false).Field("reason", reason);
    mt::Trace::Close();
    return kExitUnusable;
  }
  int code = Play(replay, line, assetDir, /*endsRun=*/true);
  // A trace that can't be closed properly fails the run, even if the playback was verified.
  if (!mt::Trace::Close()) {
    std::fprintf(stderr, "mergetide: %s\n", mt::Trace::error().c_str());
    code = kExitUnusable;
  }
  return code;
}

int ReplayRun::Play(const Replay& replay, const CommandLine& line, const std::string& assetDir, bool endsRun,
                    const std::string& playerName) {
  // A data dir of its own for the playback, gone when the run ends.
  ThrowawayFolder data("mergetide-replay");
  if (data.path().empty()) {
    std::fprintf(stderr, "mergetide: can't make a folder for the playback's stores\n");
    return kExitUnusable;
  }
  mt::ApplicationConfig config;
  config.assetDir = assetDir;
  // The seed matters only up to the game's start, where the playback puts the recorded random
  // state back.
  config.seed = line.seed.value_or(1);
  config.dataDir = data.path();
  config.version = MERGETIDE_VERSION;
  int code = 0;
  mt::Application app(config);
  // A window's looks are painted on workers from now on, while the window opens, as in a game.
  if (!line.headless) Game::PaintLooksAhead();
  app.Install(std::make_unique<mt::AudioSystem>(mt::AudioSystem::ChooseFor(line.headless)));
  Game::RegisterScenes();
  app.scenes().sceneLoaded.AddListener(
      [](mt::Scene& scene) { mt::Trace::Event("scene_activated").Field("scene", scene.name()); });
  ReplayPlayback playback(replay);
  playback.hidesOnlineStatus = !line.headless;
  // Must come before LoadScene, so the scene finds the recorded stores and input in place.
  playback.Prepare();
  // A watched game's frames count from 1 again inside the game's trace: its lines say so.
  if (!endsRun) mt::Trace::SetTag("watching", "true");
  app.scenes().LoadScene(MainScene::name);
  if (line.headless) {
    while (playback.Step()) {
    }
  } else {
    code = ReplayWindow::Run(app, playback, replay, playerName, /*returnsByItself=*/!endsRun);
  }
  // A playback left before its end is not done and so is no failure; an error code from the window
  // is kept as it is.
  if (code == 0 && playback.done() && !playback.verified()) {
    std::fprintf(stderr, "mergetide: the replay did not play back as recorded: %s\n", playback.problem().c_str());
    code = kExitUnusable;
  }
  mt::Trace::SetTag("", "");
  if (endsRun) mt::Trace::Event("run_ended");
  return code;
}

}  // namespace mergetide
