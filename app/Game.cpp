#include "app/Game.h"

#include <cstdio>
#include <memory>

#include "app/AutoplayBot.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Trace.h"
#include "input/Input.h"
#include "scenes/MainScene.h"

namespace mergetide {

void Game::RegisterScenes() {
  mt::Application::Current().scenes().Register(MainScene::name, MainScene::Build);
}

int Game::Run(const CommandLine& line, const std::string& dataDir) {
  if (!line.tracePath.empty()) {
    std::string error;
    if (!mt::Trace::Open(line.tracePath, error)) {
      std::fprintf(stderr, "mergetide: %s\n", error.c_str());
      return 2;
    }
  }

  mt::ApplicationConfig config;
  config.seed = line.seed.value_or(1);
  config.dataDir = dataDir;
  config.version = MERGETIDE_VERSION;
  mt::Application app(config);
  app.Install(std::make_unique<mt::AudioSystem>(mt::AudioSystem::ChooseFor(line.headless)));
  app.Get<mt::Input>().UseScriptedInput();
  RegisterScenes();
  app.scenes().sceneLoaded.AddListener(
      [](mt::Scene& scene) { mt::Trace::Event("scene_activated").Field("scene", scene.name()); });

  if (line.autoplay) {
    mt::GameObject* bot = app.scenes().persistentScene().CreateObject("AutoplayBot");
    bot->AddComponent<AutoplayBot>(config.seed);
  }
  if (!line.headless) mt::Log::Info("no window yet: running headless");
  app.scenes().LoadScene(MainScene::name);

  if (line.frames) {
    app.RunFrames(*line.frames);
  } else {
    app.RunSeconds(line.seconds.value_or(line.autoplay ? 60.0 : 1.0));
  }
  mt::Trace::Event("run_ended");
  mt::Trace::Close();
  return 0;
}

}  // namespace mergetide
