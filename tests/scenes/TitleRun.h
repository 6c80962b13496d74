#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/Game.h"
#include "core/Application.h"
#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Trace.h"
#include "gui/RectTransform.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "scenes/TitleScene.h"
#include "services/ToastHost.h"

namespace mergetide::testing {

/// Keeps every toast asked for, at once, in order.
class RecordingToastHost : public mt::ToastHost {
 public:
  std::vector<std::pair<std::string, mt::ToastLength>> toasts;
  void ShowToastMessage(std::string message, mt::ToastLength length) override {
    toasts.emplace_back(std::move(message), length);
  }
};

/// A component that does nothing (to give an object more than one component).
struct RecordingComponent : mt::Component {};

/// The game's scenes run headless as a player's run does (network answers in the frame
/// after their request), starting on the title, with scripted input, a captured trace, a
/// recording toast host and a data directory of its own.
class TitleRun {
 public:
  /// Starts an application whose server is `serverUrl`, at version `version`.
  TitleRun(const std::string& serverUrl, const std::string& version = "1.0.0", std::uint64_t seed = 1) {
    std::string pattern = (std::filesystem::temp_directory_path() / "mergetide-title-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dataDir = pattern;
    mt::Log::SetEcho(false);
    mt::Log::Clear();
    mt::Trace::Capture();
    mt::ApplicationConfig config;
    config.seed = seed;
    config.dataDir = dataDir;
    config.version = version;
    config.serverUrl = serverUrl;
    config.networkAnswers = mt::NetworkAnswers::NextFrame;
    app = std::make_unique<mt::Application>(config);
    input = &app->Get<mt::Input>().UseScriptedInput();
    toasts = &static_cast<RecordingToastHost&>(app->Install<mt::ToastHost>(std::make_unique<RecordingToastHost>()));
    Game::RegisterScenes();
  }
  ~TitleRun() {
    app.reset();
    mt::Trace::Close();
    mt::Log::SetEcho(true);
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
  }

  /// Loads a scene by name and runs its first frame.
  void Load(const std::string& scene = TitleScene::name) {
    app->scenes().LoadScene(scene);
    app->RunFrame();
  }
  /// Runs frames until `done` holds or `seconds` of game time have passed; true if it held.
  template <class Predicate>
  bool RunUntil(Predicate done, double seconds) {
    for (double t = 0; t < seconds; t += app->config().frameTime) {
      if (done()) return true;
      app->RunFrame();
    }
    return done();
  }
  /// The middle of a UI object, in screen pixels.
  static mt::Vec2 MiddleOf(const char* name) {
    mt::RectTransform* rect = mt::RectTransform::Of(mt::GameObject::Find(name));
    if (!rect) return {};
    auto corners = rect->GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  /// Puts the pointer down on a UI object and runs that frame (the pointer stays down).
  void PressOn(const char* name) {
    input->SetPointer(MiddleOf(name), true);
    app->RunFrame();
  }
  /// Lets the pointer go and runs that frame.
  void Release() {
    input->SetPointerHeld(false);
    app->RunFrame();
  }
  /// Captured trace lines holding `text`.
  static int TraceCount(const std::string& text) {
    const std::string trace = mt::Trace::Captured();
    int count = 0;
    for (std::size_t at = trace.find(text); at != std::string::npos; at = trace.find(text, at + text.size())) ++count;
    return count;
  }

  std::string dataDir;
  std::unique_ptr<mt::Application> app;
  mt::ScriptedInput* input = nullptr;
  RecordingToastHost* toasts = nullptr;
};

}  // namespace mergetide::testing
