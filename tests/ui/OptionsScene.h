#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/Application.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "core/Trace.h"
#include "gui/RectTransform.h"
#include "gui/Text.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"
#include "localization/GameTexts.h"
#include "localization/LanguageManager.h"
#include "platform/store/TempDir.h"
#include "scenes/AppSingletons.h"
#include "scenes/OptionWindowContent.h"
#include "scenes/UiBuilder.h"
#include "shell/EventManager.h"
#include "ui/OptionWindowController.h"

namespace mergetide::testing {

/// A scene of the app's single instances, a canvas with its safe area, one label filled by
/// a LanguageManager, and the options window, loaded headless on a data dir of its own
/// (which outlives the application, so a second run can read what the first stored).
class OptionsScene : public ::testing::Test {
 protected:
  static constexpr const char* sceneName = "OptionsTest";

  void TearDown() override {
    app.reset();
    mt::Trace::Close();
    mt::Log::SetEcho(true);
  }

  /// Starts the application (on the same data dir every time) and loads the scene.
  void Start() {
    app.reset();
    mt::Log::SetEcho(false);
    mt::Trace::Capture();
    mt::ApplicationConfig config;
    config.seed = 3;
    config.dataDir = dir.path();
    app.emplace(config);
    input = &app->Get<mt::Input>().UseScriptedInput();
    input->SetScreenSize(540, 1200);
    input->SetSafeArea({0, 0, 540, 1200});
    BeforeLoad();
    app->scenes().Register(sceneName, [this](mt::Scene& scene) {
      AppSingletons::AddTo(scene);
      mt::GameObject* canvas = UiBuilder::Canvas(scene, "Canvas", 0);
      mt::GameObject* safeArea = &UiBuilder::Fill(canvas, "SafeArea").gameObject();
      mt::RectTransform& resume = UiBuilder::Rect(safeArea, "ResumeLabel", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40},
                                                  {600, 80});
      words = scene.CreateObject("LanguageManager")->AddComponent<LanguageManager>();
      words->continueText = UiBuilder::AddText(resume, "", 40, mt::Color::Black());
      controller = &OptionWindowContent::AddTo(*safeArea);
    });
    app->scenes().LoadScene(sceneName);
    app->RunFrames(3);
    ASSERT_NE(controller, nullptr);
  }

  /// Runs before the scene loads.
  virtual void BeforeLoad() {}

  /// The active object of that name (a failure when there is none).
  static mt::GameObject& Object(const char* name) {
    mt::GameObject* found = mt::GameObject::Find(name);
    if (!found) ADD_FAILURE() << "no active " << name;
    return *found;
  }
  /// The label on an object or on its first labelled child.
  static std::string TextOf(const char* name) {
    mt::GameObject& object = Object(name);
    if (auto* text = object.GetComponent<mt::Text>()) return text->text();
    auto* text = object.GetComponentInChildren<mt::Text>();
    return text ? text->text() : "<no label>";
  }
  /// A point of an object's rectangle in screen pixels, as a fraction across and up.
  static mt::Vec2 PointOn(const char* name, float across = 0.5f, float up = 0.5f) {
    auto corners = mt::RectTransform::Of(&Object(name))->GetWorldCorners();
    return {corners[0].x + (corners[2].x - corners[0].x) * across, corners[0].y + (corners[2].y - corners[0].y) * up};
  }
  /// Presses and lets go at a point, a frame each.
  void TapAt(mt::Vec2 point) {
    input->SetPointer(point, true);
    app->RunFrame();
    input->SetPointer(point, false);
    app->RunFrame();
  }
  /// A tap on the middle of an object.
  void Tap(const char* name) { TapAt(PointOn(name)); }

  /// The number of trace lines of an event.
  static int TraceCount(const std::string& event) {
    const std::string needle = "\"event\":\"" + event + "\"";
    const std::string all = mt::Trace::Captured();
    int count = 0;
    for (std::size_t at = all.find(needle); at != std::string::npos; at = all.find(needle, at + 1)) ++count;
    return count;
  }

  mt::testing::TempDir dir;
  std::optional<mt::Application> app;
  mt::ScriptedInput* input = nullptr;
  OptionWindowController* controller = nullptr;
  LanguageManager* words = nullptr;
};

}  // namespace mergetide::testing
