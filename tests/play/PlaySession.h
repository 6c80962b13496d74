#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Game.h"
#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "core/Trace.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "physics/Rigidbody2D.h"
#include "play/Dongle.h"
#include "play/GameManager.h"
#include "render/Camera.h"
#include "scenes/MainScene.h"

namespace mergetide::testing {

/// The "Main" scene loaded headless with a seeded random source, scripted pointer input,
/// a captured trace and a data directory of its own that is removed afterwards.
class PlaySession : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mergetide-play-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dataDir = pattern;
    mt::Log::SetEcho(false);
    mt::Trace::Capture();
    mt::ApplicationConfig config;
    config.seed = seed;
    config.dataDir = dataDir;
    Configure(config);
    app = std::make_unique<mt::Application>(config);
    input = &app->Get<mt::Input>().UseScriptedInput();
    BeforeLoad();
    Game::RegisterScenes();
    app->scenes().LoadScene(MainScene::name);
    app->RunFrame();
    auto managers = mt::GameObject::FindObjectsOfType<GameManager>();
    ASSERT_EQ(managers.size(), 1u);
    manager = managers.front();
  }

  void TearDown() override {
    app.reset();
    mt::Trace::Close();
    mt::Log::SetEcho(true);
    std::filesystem::remove_all(dataDir);
  }

  /// Adjusts the application's settings before it is made.
  virtual void Configure(mt::ApplicationConfig& /*config*/) {}
  /// Runs before the scene loads (stores can be primed here).
  virtual void BeforeLoad() {}

  /// Runs whole frames of 1/60 s.
  void Frames(int n) { app->RunFrames(n); }
  /// Runs frames covering `seconds` of game time.
  void Seconds(double seconds) { app->RunSeconds(seconds); }

  /// The screen point above world x, at a height well below the top bar.
  mt::Vec2 ScreenAt(float worldX) const {
    mt::Camera* camera = mt::Camera::main();
    mt::Vec2 screen = camera->WorldToScreenPoint({worldX, 0, 0});
    screen.y = camera->screenSize().y * 0.4f;
    return screen;
  }
  /// Holds the pointer above world x (from the next frame on).
  void HoldAt(float worldX) { input->SetPointer(ScreenAt(worldX), true); }
  /// Lets the pointer go (from the next frame on).
  void Release() { input->SetPointerHeld(false); }

  /// Starts the game and runs until the first piece is handed out.
  void StartAndWaitForFirstPiece() {
    manager->GameStart();
    Seconds(1.6);
    ASSERT_NE(manager->lastDongle, nullptr);
  }

  /// Puts a free pool piece of `level` into play at `at`, simulated or not, as if dropped there.
  Dongle* Place(int level, mt::Vec3 at, bool simulated = true) {
    for (Dongle* piece : manager->donglePool) {
      if (piece->gameObject().activeSelf() || piece == manager->lastDongle) continue;
      piece->level = level;
      piece->gameObject().SetActive(true);
      piece->transform().SetPosition(at);
      piece->rigid->SetSimulated(simulated);
      return piece;
    }
    ADD_FAILURE() << "no free piece";
    return nullptr;
  }

  /// The number of trace lines of an event.
  int TraceCount(const std::string& event) const {
    std::string needle = "\"event\":\"" + event + "\"";
    std::string all = mt::Trace::Captured();
    int count = 0;
    for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++count;
    return count;
  }

  std::uint64_t seed = 1;
  std::string dataDir;
  std::unique_ptr<mt::Application> app;
  mt::ScriptedInput* input = nullptr;
  GameManager* manager = nullptr;
};

}  // namespace mergetide::testing
