// mergetide-contact-check: plays headless sessions with the autoplay bot and watches the
// pieces in the physics world for same-level pairs that touch without merging.
//   mergetide-contact-check [--seed N] [--seconds S]
// Prints one JSON line with the figures; exits 0 when no contact outlasted 0.1 s and the
// run reached a game over, 1 otherwise, 2 on a bad flag.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/ContactWatch.h"
#include "app/Game.h"
#include "audio/AudioSystem.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "scenes/MainScene.h"

namespace {

bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end && *end == '\0' && end != text && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
  double seed = 1, seconds = 900;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    double* into = flag == "--seed" ? &seed : flag == "--seconds" ? &seconds : nullptr;
    if (!into || i + 1 >= argc || !ParseNumber(argv[i + 1], *into)) {
      std::fprintf(stderr, "mergetide-contact-check: bad or unknown flag '%s' (--seed N, --seconds S)\n", argv[i]);
      return 2;
    }
    ++i;
  }

  std::string pattern = (std::filesystem::temp_directory_path() / "mergetide-contact-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "mergetide-contact-check: cannot make a data directory\n");
    return 1;
  }
  int pairs = 0, gameOvers = 0;
  double longest = 0;
  {
    mt::Log::SetEcho(false);
    mt::ApplicationConfig config;
    config.seed = static_cast<std::uint64_t>(seed);
    config.dataDir = pattern;
    config.version = MERGETIDE_VERSION;
    mt::Application app(config);
    app.Install(std::make_unique<mt::AudioSystem>(mt::AudioSystem::ChooseFor(true)));
    app.Get<mt::Input>().UseScriptedInput();
    mergetide::Game::RegisterScenes();
    mt::Scene& persistent = app.scenes().persistentScene();
    persistent.CreateObject("AutoplayBot")->AddComponent<mergetide::AutoplayBot>(config.seed);
    auto* watch = persistent.CreateObject("ContactWatch")->AddComponent<mergetide::ContactWatch>();
    app.scenes().LoadScene(mergetide::MainScene::name);
    app.RunSeconds(seconds);
    pairs = watch->pairsOverLimit();
    longest = watch->longest();
    gameOvers = watch->gameOvers();
  }
  std::filesystem::remove_all(pattern);
  std::printf("{\"seed\":%.0f,\"seconds\":%.0f,\"pairs\":%d,\"longest\":%.3f,\"gameOvers\":%d}\n", seed, seconds, pairs,
              longest, gameOvers);
  return pairs == 0 && gameOvers >= 1 ? 0 : 1;
}
